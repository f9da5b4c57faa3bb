// Runs the window tests inside one QApplication. They never need a display:
// without a platform chosen, the offscreen one is used.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>

// Qt's libraries are not built with the sanitizers. The leak checker would
// report what the font library Qt loads keeps for the life of the process,
// and the thread checker cannot see Qt's own locking (futex based), so its
// thread pool and its queued calls would show as races. Reports inside
// those libraries are left out; our code and the link library are still
// checked. The sanitizer runtimes ask for these texts at start.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so.6\n"
         "race:libQt6Gui.so.6\n"
         "race:libQt6Widgets.so.6\n"
         "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n";
}

namespace {

// QTest leaves the application believing the modifiers of the last key it
// sent are still held (Ctrl after a Ctrl+key): a later test's
// setCurrentIndex would then add to a list's selection as with Ctrl down.
// A plain key after each test lets go of them.
class ModifierRelease : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
    QWidget plain;
    QTest::keyRelease(&plain, Qt::Key_Control, Qt::NoModifier);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ModifierRelease);
  return RUN_ALL_TESTS();
}
