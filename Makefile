# Entry points: `make run`, `make test`, `make bench`, `make fuzz`, `make package`.
# Each installs missing build dependencies first (scripts/install-deps.sh).

BUILD      ?= build
ASAN_BUILD ?= build-asan-clang
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build test test-main test-asan test-tsan run bench fuzz fuzz-build fuzz-smoke package clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	$(MAKE) --no-print-directory test-main test-asan test-tsan

test-main: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# The cores and their tests again, with AddressSanitizer + UndefinedBehaviorSanitizer,
# built with clang (the other runs use g++), so the tree keeps building with both.
test-asan:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=address,undefined -DSUITE_WERROR=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600

# The link library's thread tests with ThreadSanitizer.
test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=thread -DSUITE_WERROR=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target link_checks
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600 -L link --no-tests=ignore

# The launcher with a display (from build/bin, where the programs it starts
# are); without one, a demonstration of the command-line tools.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  cd $(BUILD)/bin && exec ./runbay; \
	else \
	  echo "No display (DISPLAY or WAYLAND_DISPLAY): showing the command-line tools instead of the launcher."; \
	  BIN=$(BUILD)/bin OUT=$(BUILD)/run bash scripts/demo.sh; \
	fi

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@# Every benchmark runs, also after one fails; the failures are named at the end.
	@failed=""; for b in $(BENCH_BUILD)/bin/bench_*; do \
	  echo "== $$b"; $$b || { echo "== $$b failed (exit $$?)"; failed="$$failed $${b##*/}"; }; \
	done; \
	if [ -n "$$failed" ]; then echo "== benchmarks that failed:$$failed"; exit 1; fi

# The fuzz harnesses (fuzz/), built with clang at -O1 with ASan/UBSan, each
# run for FUZZ_SECONDS from a corpus seeded at run time, then the windows'
# random-action drivers (fuzz/ui) for FUZZ_SECONDS each (scripts/fuzz.sh).
fuzz: deps fuzz-build
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The libFuzzer harnesses and the window drivers for 30 seconds each, as
# many side by side as there are CPUs: CI's smoke run.
fuzz-smoke: fuzz-build
	FUZZ_JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_BUILD) 30

fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON -DSUITE_BUILD_TESTS=OFF \
	  -DSUITE_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers ui_drivers

# The Debian package, made by cpack from the build above (what `cmake
# --install` installs: no tests), in $(BUILD)/package/.
package: build
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@echo "The package: $$(ls $(abspath $(BUILD))/package/*.deb)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
