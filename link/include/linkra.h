/* linkra.h: the link library's C interface (liblinkra.so).
 *
 * The library moves settings records between the PC and a receiver on a
 * serial port: a download sends five arrays of fixed-size records to the
 * receiver, an upload fetches them, and an echo test checks that a receiver
 * answers. Records are plain little-endian byte arrays:
 *
 *   kind  records               bytes per record
 *   1     satellites            32
 *   2     transponders           8
 *   3     channels              34
 *   4     favourite groups      12
 *   5     group memberships      8
 *
 * Conventions: every function may be called from any host thread unless said
 * otherwise; 1 means success and 0 failure; no C++ exception ever leaves the
 * library; counts are 16-bit unsigned.
 *
 * Calling order
 *   1. fnStopenport(port, baud). Opening clears the host registration, both
 *      record sets and every queued packet.
 *   2. fnStpatchmessage(&window, message): after opening, never before (a
 *      registration made before opening is cleared by it).
 *   3. Download: the five fnDown... functions (any order), then
 *      fnStStartDownload(). Upload: fnStStartUpload(); after report 5 the
 *      five fnUp... functions. Echo test: fnStEchoTest().
 *   4. fnStcloseport() when done.
 *   Only one transfer at a time is the host's duty.
 *
 * Reports
 *   Every report is one synchronous call of window.send(context, message,
 *   wParam, lParam) on the transfer's own thread (the caller's thread for
 *   the echo test); the thread goes on only when send has returned.
 *     wParam 1  progress: lParam low 16 bits = percent of the current record
 *               kind, high 16 bits = overall percent
 *     wParam 2  download started      wParam 3  download finished
 *     wParam 4  upload started        wParam 5  upload finished (records ready)
 *     wParam 6  echo test result: lParam is the address of the text
 *               "Success..." or "Fail...."
 *   A failed transfer sends no report at all: it simply never sends 3 or 5.
 *   Every step waits at most the reply wait (LINKRA_REPLY_WAIT_MS unless
 *   fnStSetReplyWait changed it) for the receiver's reply, so a transfer that hears nothing ends within that time after its last
 *   report; fnStGetNavStat() then reads 0.
 *
 * Closing while a transfer runs
 *   fnStcloseport (and fnStopenport on an open port) may be called at any
 *   moment, also from inside send on the thread that handles the reports. It
 *   never waits for a transfer thread that is busy in a report, so a host
 *   that marshals reports to its window thread and closes the port from that
 *   same thread cannot deadlock. Closing instead ends the transfer's session:
 *     - from the moment fnStcloseport starts, a transfer thread of the closed
 *       session sends nothing more to the port (its writes are refused), never
 *       touches the record sets again and starts no new report; it ends by
 *       itself at its next step, without its finished report;
 *     - a report that was already inside send when closing began is not
 *       interrupted: the host's send must cope with being called for a
 *       report it was about to get (for example by dropping it once its
 *       window is gone);
 *     - fnStopenport waits until the threads of earlier sessions have
 *       stopped using the protocol (at most one reply wait, and never for a
 *       thread that is inside a report), so an old transfer cannot take the
 *       replies meant for a new one.
 *   Serial port failures (settings that cannot be applied, read, write and
 *   wait failures) are reported as text with the caption "Application Error"
 *   to the error reporter: standard error unless fnStSetErrorReporter
 *   replaced it. The reporter runs on the thread that met the failure (often
 *   the port's monitoring thread) and must not wait for the thread that
 *   closes the port.
 */
#ifndef LINKRA_H
#define LINKRA_H

#include <stdint.h>

#if defined(_WIN32)
#define LINKRA_API __declspec(dllexport)
#else
#define LINKRA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The longest a transfer step waits for the receiver's reply, unless the
 * host set another wait with fnStSetReplyWait. */
#define LINKRA_REPLY_WAIT_MS 5000

/* Report numbers (wParam). */
#define LINKRA_REPORT_PROGRESS 1
#define LINKRA_REPORT_DOWNLOAD_STARTED 2
#define LINKRA_REPORT_DOWNLOAD_FINISHED 3
#define LINKRA_REPORT_UPLOAD_STARTED 4
#define LINKRA_REPORT_UPLOAD_FINISHED 5
#define LINKRA_REPORT_ECHO_RESULT 6

/* Record sizes in bytes, by kind. */
#define LINKRA_SATELLITE_SIZE 32
#define LINKRA_TRANSPONDER_SIZE 8
#define LINKRA_CHANNEL_SIZE 34
#define LINKRA_FAV_SIZE 12
#define LINKRA_FAVREC_SIZE 8

/* Where reports go. send must return only after the host has handled the
 * report. The library keeps a copy of this structure, not the pointer. */
typedef struct LinkHostWindow {
  void* context;
  intptr_t (*send)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
} LinkHostWindow;

/* Opens "COM<port>" (port 1 or more; the environment variable COM<port>,
 * when set, names the device, else the user's port map, else
 * /dev/ttyS<port-1>) at `baud` with no parity, 8 data bits, 1 stop
 * bit, and starts listening. On an open port, the old session is closed
 * first. Returns 1 when open; 0 when the port cannot be opened (missing,
 * held by another program, bad number): nothing else changes then. */
LINKRA_API int fnStopenport(int port, int baud);

/* As fnStopenport, for the serial device at the path `device`
 * ("/dev/ttyUSB0"; a "COMn" name is resolved as fnStopenport resolves its
 * number). Serial error reports name the path where they would name the
 * port number. NULL or "" opens nothing and returns 0. */
LINKRA_API int fnStopenportdevice(const char* device, int baud);

/* Why the last fnStopenport or fnStopenportdevice returned 0: the port, the device it names and
 * the system's reason, for example "COM2 (/dev/ttyS1): No such file or
 * directory". Copies at most size - 1 bytes of it and a terminating zero
 * into `text` (nothing when text is NULL or size is 0 or less) and returns
 * the text's full length; 0 and "" when the last open succeeded or none was
 * tried. Call it from the thread that opened. */
LINKRA_API int fnStGetOpenFailure(char* text, int size);

/* Writes a protocol trace of every port opened from now on to the file at
 * `path`: one line per chunk written or read, "<ms since the port opened,
 * 3 decimals> <'>' to the receiver | '<' from it> <the bytes in hex> [the
 * names of the packets the chunk completes]". The file is created (or
 * emptied) at once and replaced at each opening. Returns 1; 0 when it cannot
 * be created: tracing is then off and fnStGetOpenFailure names the file and
 * the reason ("/tmp/x.trace: Permission denied"). A file that can no longer
 * be created when a port opens makes fnStopenport fail the same way. NULL
 * or "" stops tracing from the next opening on (returns 1). Call it from the
 * thread that opens. A trace that could not be written in full is reported
 * to the error reporter when its port closes. */
LINKRA_API int fnStSetTrace(const char* path);

/* Closes the port when one is open, clears the host registration, both
 * record sets and the queued packets. Arrays handed out by fnUp... become
 * invalid. See "Closing while a transfer runs". */
LINKRA_API void fnStcloseport(void);

/* Registers where reports go: a copy of *window and the message number
 * (the settings editor uses 0x401). NULL, or a window without send, removes
 * the registration. Only valid until the port is next opened or closed. */
LINKRA_API void fnStpatchmessage(const LinkHostWindow* window, uint32_t message);

/* Starts the download thread unless one is running: echo, announce the
 * five counts, send every record (kind order, each answered before the
 * next), end. Reports 2, progress after every record, 3. */
LINKRA_API void fnStStartDownload(void);

/* Starts the upload thread unless one is running: echo, ask for the
 * records, store each one received, until the receiver's end. Reports 4,
 * progress after every stored record, 5. */
LINKRA_API void fnStStartUpload(void);

/* Sends one echo and reports 6 with the outcome, on the caller's thread;
 * blocks for up to the reply wait (LINKRA_REPLY_WAIT_MS by default). */
LINKRA_API void fnStEchoTest(void);

/* Copy `count` records from the host's array (count * record size bytes;
 * may be NULL when count is 0) into the library's set for the next
 * download; the caller keeps its array. 1 done, 0 when memory is short (the
 * set then keeps its previous records). */
LINKRA_API int fnDownSatellite(const void* records, uint16_t count);
LINKRA_API int fnDownTransponder(const void* records, uint16_t count);
LINKRA_API int fnDownChannel(const void* records, uint16_t count);
LINKRA_API int fnDownFav(const void* records, uint16_t count);
LINKRA_API int fnDownFavRec(const void* records, uint16_t count);

/* The records of the last upload: the array (owned by the library, valid
 * until the port is next opened or closed) and its count as announced by
 * the receiver (slots the receiver never sent are zero). NULL and count 0
 * when the set holds no array. `count` may be NULL. */
LINKRA_API const void* fnUpSatellite(uint16_t* count);
LINKRA_API const void* fnUpTransponder(uint16_t* count);
LINKRA_API const void* fnUpChannel(uint16_t* count);
LINKRA_API const void* fnUpFav(uint16_t* count);
LINKRA_API const void* fnUpFavRec(uint16_t* count);

/* Kept for hosts that bind them; they do nothing. fnSetst returns 1,
 * fnGetst 0, fnstGetMessage 100. */
LINKRA_API int fnSetst(int a, int b, int c);
LINKRA_API int fnGetst(int a);
LINKRA_API int fnstGetMessage(void);

/* The transfer state: 0 idle, 1 downloading, 2 uploading, 3 echo test. A
 * transfer thread leaves its state only after its last report and, for an
 * upload, only once its final acknowledgement has gone out to the port (or
 * could not be sent within LINKRA_REPLY_WAIT_MS), so a host that closes the
 * port after seeing 0 does not cut that acknowledgement off. */
LINKRA_API int fnStGetNavStat(void);

/* How many records of `kind` (1 satellites ... 5 memberships) were stored
 * into the receive set during the last upload: every Data packet of that
 * kind whose position lay below the announced count, so a record the
 * receiver sent twice counts twice. Compare it with the count fnUp... hands
 * out (the announced one) to find records that never came. 0 for a kind
 * outside 1 to 5, when the set holds no array of that kind, after opening
 * or closing the port, and while no upload has run. Read it once the upload
 * has ended (report 5, or fnStGetNavStat() back at 0). */
LINKRA_API int fnStGetReceived(int kind);

/* The record kind (1 satellites ... 5 memberships) the running transfer is
 * moving: the kind of the record just sent or stored, so a host reading it
 * inside a progress report learns which part that report is about. 0 before
 * the transfer's first record and after opening or closing the port. */
LINKRA_API int fnStGetTransferKind(void);

/* Sets how long every transfer step waits for the receiver's reply, in
 * milliseconds (1 to 60000); 0 or less restores LINKRA_REPLY_WAIT_MS. It
 * stays set across opening and closing. Call it while no transfer or echo
 * test runs; steps already waiting keep their wait. */
LINKRA_API void fnStSetReplyWait(int milliseconds);

/* Replaces the error reporter; report == NULL restores standard error. */
LINKRA_API void fnStSetErrorReporter(void* context,
                                     void (*report)(void* context, const char* text, const char* caption));

#ifdef __cplusplus
}
#endif

#endif /* LINKRA_H */
