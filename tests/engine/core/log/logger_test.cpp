/*
 * Follows log entries from their text to the places that receive them. An entry is begun with
 * level, label and line, filled with <<, and ended; the mask of its level chooses among the file,
 * the debugger output and four callbacks, while listeners hear it apart from the mask's sinks.
 * Entries made before Init wait for it, and tests close the log before reading its file. Tests of
 * the macros use the shared Logger::Instance(), whose masks outlast a single test.
 */
#include "engine/core/log/logger.h"

#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using util::Logger;

const char* const kBanner = "--------------------------- SESSION STARTING -------------------------\n";

// Writes one whole entry. The three calls belong together in this order: the first sets level and
// prefix, the last adds the tag and the line end.
void Entry(Logger& log, int32_t level, const char* label, int32_t line, const std::string& text) {
    log.BeginMessage(level, label, line);
    log << text;
    log.EndMessage();
}

// The file's text after the banner lines and the empty line that follows them.
std::string AfterBanner(const std::string& text) {
    // Searching from this marker also skips entries written ahead of the banner. If the marker or
    // the empty line is missing the result is empty; without that check, npos + 2 would wrap round
    // to 1 and return nearly the whole text.
    size_t built = text.find("Built on ");
    if (built == std::string::npos) return std::string();
    size_t end = text.find("\n\n", built);
    return end == std::string::npos ? std::string() : text.substr(end + 2);
}

TEST(Logger, WritesLabelLineMessageAndLevelTag) {
    TempDir dir;
    Logger log;
    ASSERT_TRUE(log.Init(dir.File("wv1.log")));
    Entry(log, util::MSG_BADDATA, "named_set", 9, "Duplicate named set entry: Door");
    log.Close();
    EXPECT_EQ(AfterBanner(TempDir::Read(dir.File("wv1.log"))),
              "named_set(9)> Duplicate named set entry: Door  [MSG_BADDATA]\n");
}

TEST(Logger, EntriesBeforeInitComeFirstThenTheBanner) {
    TempDir dir;
    Logger log;
    // There is no file yet, so the logger has to hold both entries and write them in their order
    // once Init opens one.
    Entry(log, util::MSG_LOAD, "early", 1, "first");
    Entry(log, util::MSG_ERROR, "early", 2, "second");
    log.Init(dir.File("wv1.log"));
    Entry(log, util::MSG_COMMENT, "late", 3, "third");
    log.Close();
    std::string text = TempDir::Read(dir.File("wv1.log"));
    std::string expectedStart = std::string("early(1)> first  [MSG_LOAD]\n") + "early(2)> second  [MSG_ERROR]\n" + kBanner +
                                "Built on ";
    // Only the start is compared, because what follows "Built on " changes with the build.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(AfterBanner(text), "late(3)> third  [MSG_COMMENT]\n");
}

TEST(Logger, SecondInitIsRefusedWithAWarning) {
    TempDir dir;
    Logger log;
    log.Init(dir.File("a.log"));
    // The first file stays open and receives the warning; the second path must not even be
    // created.
    EXPECT_FALSE(log.Init(dir.File("b.log")));
    log.Close();
    EXPECT_NE(TempDir::Read(dir.File("a.log")).find("Log already open.. why are you trying to open again?"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.log")));
}

TEST(Logger, ScriptEntriesHaveNoLabelAndUndecoratedEntriesNoTag) {
    TempDir dir;
    Logger log;
    log.Init(dir.File("wv1.log"));
    // A script entry loses its console(5)> prefix but keeps the tag. With decoration off, prefix
    // and tag both go, and only the line end is still added.
    Entry(log, util::MSG_SCRIPT, "console", 5, "print from lua");
    log.SetDecorate(false);
    Entry(log, util::MSG_ERROR, "plain", 6, "bare");
    log.Close();
    EXPECT_EQ(AfterBanner(TempDir::Read(dir.File("wv1.log"))), "print from lua  [MSG_SCRIPT]\nbare\n");
}

TEST(Logger, LevelMasksChooseTheSinks) {
    TempDir dir;
    Logger log;
    std::vector<std::string> a, b, c, d;
    log.SetCallbackA([&](const char* t) { a.push_back(t); return 0; });
    log.SetCallbackB([&](const char* t) { b.push_back(t); return 0; });
    log.SetCallbackC([&](const char* t) { c.push_back(t); return 0; });
    log.SetCallbackD([&](const char* t) { d.push_back(t); return 0; });
    log.SetDebuggerOutput(false);
    log.Init(dir.File("wv1.log"));
    // Drops whatever Init itself sent to the callbacks, so that the vectors hold just the entries
    // below.
    a.clear(), b.clear(), c.clear(), d.clear();

    // 42 is 32 + 8 + 2 and 74 is 64 + 8 + 2. The shared 10 stands for file and debugger, which
    // leaves 32 for callback B and 64 for C.
    Entry(log, util::MSG_FATAL, "x", 1, "fatal");      // 42: file, debugger, B
    Entry(log, util::MSG_BADDATA, "x", 2, "bad");      // 74: file, debugger, C
    // The new mask replaces the old one and has no file bit, which is why the load entry is
    // missing from the file text at the end.
    log.SetLevelMask(util::MSG_LOAD, util::LOG_CALLBACK_A | util::LOG_CALLBACK_D);
    Entry(log, util::MSG_LOAD, "x", 3, "load");
    log.SetLevelMask(util::MSG_COMMENT, 0);            // listeners only
    Entry(log, util::MSG_COMMENT, "x", 4, "quiet");
    log.Close();

    EXPECT_EQ(b, std::vector<std::string>{"x(1)> fatal  [MSG_FATAL]\n"});
    EXPECT_EQ(c, std::vector<std::string>{"x(2)> bad  [MSG_BADDATA]\n"});
    EXPECT_EQ(a, std::vector<std::string>{"x(3)> load  [MSG_LOAD]\n"});
    EXPECT_EQ(d, a);
    std::string file = AfterBanner(TempDir::Read(dir.File("wv1.log")));
    EXPECT_EQ(file, "x(1)> fatal  [MSG_FATAL]\nx(2)> bad  [MSG_BADDATA]\n");
}

// The terminal gets warnings and worse; the file gets the whole report.
TEST(Logger, StandardErrorTakesWarningsAndWorseTheFileEverything) {
    TempDir dir;
    Logger log;
    log.Init(dir.File("wv1.log"));
    // Capturing starts after Init, so nothing that Init prints can mix with the entries compared
    // below.
    testing::internal::CaptureStderr();
    Entry(log, util::MSG_INIT, "x", 1, "device report");
    Entry(log, util::MSG_COMMENT, "x", 2, "comment");
    Entry(log, util::MSG_WARNING, "x", 3, "warning");
    Entry(log, util::MSG_ERROR, "x", 4, "error");
    Entry(log, util::MSG_BADDATA, "x", 5, "bad data");
    // Raises the threshold of the terminal alone: the next warning must be missing there and still
    // reach the file.
    log.SetDebuggerLevel(util::MSG_ERROR);
    Entry(log, util::MSG_WARNING, "x", 6, "quiet warning");
    const std::string terminal = testing::internal::GetCapturedStderr();
    log.Close();
    EXPECT_EQ(terminal, "x(3)> warning  [MSG_WARNING]\nx(4)> error  [MSG_ERROR]\nx(5)> bad data  [MSG_BADDATA]\n");
    const std::string file = AfterBanner(TempDir::Read(dir.File("wv1.log")));
    for (const char* text : {"device report", "comment", "warning", "error", "bad data", "quiet warning"})
        EXPECT_NE(file.find(text), std::string::npos) << text;

    // With no log file to be had (no save folder), the terminal is the only record.
    Logger unfiled;
    EXPECT_FALSE(unfiled.Init(dir.File("missing/folder/wv1.log")));
    testing::internal::CaptureStderr();
    Entry(unfiled, util::MSG_INIT, "x", 7, "first frame");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("first frame"), std::string::npos);
}

TEST(Logger, InvalidMasksAndLevelsAreIgnored) {
    Logger log;
    int32_t error = log.GetLevelMask(util::MSG_ERROR);
    log.SetLevelMask(9, 0);
    // 300 is more than eight bits can hold and -1 is below zero. The setter gives no result, so
    // the test compares the mask with the value read beforehand.
    log.SetLevelMask(util::MSG_ERROR, 300);
    log.SetLevelMask(util::MSG_ERROR, -1);
    EXPECT_EQ(log.GetLevelMask(util::MSG_ERROR), error);
    // For a level outside the valid range the getter answers 1.
    EXPECT_EQ(log.GetLevelMask(12), 1);
    EXPECT_EQ(log.GetLevelMask(-1), 1);
}

TEST(Logger, SecureTextNeverReachesTheFileByDefault) {
    TempDir dir;
    Logger log;
    log.SetDebuggerOutput(false);
    std::vector<std::string> heard;
    // The listener captures nothing and finds its vector through the user pointer handed to
    // AddListener.
    auto listener = [](int32_t level, const char* text, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(text);
    };
    log.AddListener(listener, &heard);
    // Logged before Init as well, because a queued entry reaches the file by another route, when
    // Init writes the queue, and the mask has to hold there too.
    Entry(log, util::MSG_SECURE, "login", 1, "before init: secret-1");
    log.Init(dir.File("wv1.log"));
    Entry(log, util::MSG_SECURE, "login", 2, "secret-2");
    log.Close();
    std::string file = TempDir::Read(dir.File("wv1.log"));
    EXPECT_EQ(file.find("secret"), std::string::npos);
    EXPECT_EQ((log.GetLevelMask(util::MSG_SECURE) & (util::LOG_FILE | util::LOG_DEBUGGER)), 0);
    // Absence from the file would also follow if the entries were simply lost. Counting two shows
    // that the listener heard each of them.
    int secrets = 0;
    for (const std::string& t : heard) secrets += t.find("secret") != std::string::npos;
    EXPECT_EQ(secrets, 2);
}

TEST(Logger, DisabledLevelFormatsNothing) {
    Logger& log = Logger::Instance();
    // This logger is shared by the whole test program, so the mask is put back at the end.
    int32_t saved = log.GetLevelMask(util::MSG_LOAD);
    int formatted = 0;
    auto piece = [&] {
        ++formatted;
        return "piece";
    };
    testsupport::LogCapture capture;
    log.SetLevelMask(util::MSG_LOAD, util::LOG_OFF);
    // With LOG_OFF the macro must skip the operands altogether, so piece() isn't even called. A
    // mask of 0 is different: it names no sink, but the text is still formatted and the capture
    // receives it.
    LOG_LOAD << piece();
    EXPECT_EQ(formatted, 0);
    EXPECT_TRUE(capture.Entries().empty());
    log.SetLevelMask(util::MSG_LOAD, 0);
    LOG_LOAD << piece();
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(capture.Contains("piece"));
    log.SetLevelMask(util::MSG_LOAD, saved);
}

TEST(Logger, MacroLabelIsTheSourceFileNameWithoutExtension) {
    testsupport::LogCapture capture;
    // The + 1 points at the next line, so the LOG_WARNING statement has to stay directly below
    // this one.
    int line = __LINE__ + 1;
    LOG_WARNING << "labelled " << 42 << " " << -7 << " " << 1.5f << " " << uint64_t(1) << 'c' << true;
    ASSERT_EQ(capture.Entries().size(), 1u);
    // Pieces are joined without separators: 1, c and true become 1ctrue. A float is written with
    // six decimals.
    EXPECT_EQ(capture.Entries()[0].text, "logger_test(" + std::to_string(line) +
                                             ")> labelled 42 -7 1.500000 1ctrue  [MSG_WARNING]\n");
    EXPECT_EQ(capture.Entries()[0].level, util::MSG_WARNING);
}

TEST(Logger, FunctionLabelsAreQualifiedNames) {
    EXPECT_EQ(util::LogLabelFromFunction("bool util::Logger::Init(const std::string&)"), "util::Logger::Init");
    EXPECT_EQ(util::LogLabelFromFunction("void f()"), "f");
    // Return type, parameters and a trailing const are cut off. Blanks inside angle brackets don't
    // end the name, or the label would start in the middle of std::map<int, int> or break B<x y>
    // apart.
    EXPECT_EQ(util::LogLabelFromFunction("std::map<int, int> a::B<x y>::Get(int) const"), "a::B<x y>::Get");
    EXPECT_EQ(util::LogLabelFromFile("engine/core/containers/named_set.cpp"), "named_set");
    EXPECT_EQ(util::LogLabelFromFile("noext"), "noext");
}

TEST(Logger, PiecesTooLongForTheBufferAreDroppedAndLongEntriesSplit) {
    TempDir dir;
    Logger log;
    std::vector<std::string> writes;
    log.SetCallbackA([&](const char* t) { writes.push_back(t); return 0; });
    log.SetLevelMask(util::MSG_ERROR, util::LOG_FILE | util::LOG_CALLBACK_A);
    log.Init(dir.File("wv1.log"));
    writes.clear();

    // One character more than the longest piece accepted below, 1023. The piece is dropped whole,
    // not shortened, and the entry keeps its prefix and tag.
    Entry(log, util::MSG_ERROR, "x", 1, std::string(1024, 'a'));  // dropped
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "x(1)>   [MSG_ERROR]\n");

    writes.clear();
    log.BeginMessage(util::MSG_ERROR, "x", 2);
    log << std::string(1023, 'b');  // written: it flushes the prefix first
    log.EndMessage();
    // Each flush of the buffer is a separate call to the sink, so a callback may get one entry in
    // several parts and can take it as complete only at the line end.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], "x(2)> ");
    EXPECT_EQ(writes[1], std::string(1023, 'b'));
    EXPECT_EQ(writes[2], "  [MSG_ERROR]\n");

    writes.clear();
    log.BeginMessage(util::MSG_ERROR, "x", 3);
    // The prefix of 6 characters and the first 600 fit together; another 600 would make 1206, so
    // the buffer is flushed before the second piece. The tag then still fits behind it.
    log << std::string(600, 'c') << std::string(600, 'd');
    log.EndMessage();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].back(), 'c');  // the first write has no line end
    EXPECT_EQ(writes[1], std::string(600, 'd') + "  [MSG_ERROR]\n");
    log.Close();
}

TEST(Logger, TimeStampIsAsctimeTextEndingInABlank) {
    std::string stamp = Logger::GetTimeStamp();
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4} ")))
        << stamp;
    TempDir dir;
    Logger log;
    log.SetTimeStamp(true);
    log.Init(dir.File("wv1.log"));
    Entry(log, util::MSG_INIT, "x", 1, "stamped");
    log.Close();
    std::string line = AfterBanner(TempDir::Read(dir.File("wv1.log")));
    // The stamp ends in a blank of its own and another one follows, hence the two blanks before
    // the label.
    EXPECT_TRUE(std::regex_search(line, std::regex("^[A-Z][a-z]{2} .* \\d{4}  x\\(1\\)> stamped")));
}

TEST(Logger, ClosingKeepsADatedCopy) {
    TempDir dir;
    {
        Logger log;
        log.SetKeepDatedCopy(true);
        log.Init(dir.File("wv1.log"));
        Entry(log, util::MSG_INIT, "x", 1, "kept");
        log.Close();
    }
    std::vector<std::string> copies;
    // The copy's name contains a time that can't be known in advance, so the test takes whatever
    // else lies in the folder. In that name the time is written with dashes in place of colons.
    for (auto& item : std::filesystem::directory_iterator(dir.Path()))
        if (item.path().filename() != "wv1.log") copies.push_back(item.path().filename().string());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0], std::regex(R"(wv1 \([A-Z][a-z]{2} [A-Z][a-z]{2} \d{2} \d{2}-\d{2}-\d{2} \d{4} \)\.log)")))
        << copies[0];
    EXPECT_EQ(TempDir::Read(dir.File(copies[0])), TempDir::Read(dir.File("wv1.log")));
}

TEST(Logger, UnopenableFileStillFeedsTheOtherSinks) {
    TempDir dir;
    Logger log;
    std::vector<std::string> a;
    log.SetCallbackA([&](const char* t) { a.push_back(t); return 0; });
    log.SetLevelMask(util::MSG_ERROR, util::LOG_FILE | util::LOG_CALLBACK_A);
    Entry(log, util::MSG_ERROR, "x", 1, "queued");
    EXPECT_FALSE(log.Init(dir.File("missing-folder/wv1.log")));
    Entry(log, util::MSG_ERROR, "x", 2, "after");
    log.Close();
    // Each entry arrives exactly once: the failed Init neither loses the queued one nor delivers
    // it again.
    EXPECT_EQ(a, (std::vector<std::string>{"x(1)> queued  [MSG_ERROR]\n", "x(2)> after  [MSG_ERROR]\n"}));
}

TEST(Logger, LockedEntriesNeverInterleaveAcrossThreads) {
    TempDir dir;
    Logger log;
    log.SetDebuggerOutput(false);
    log.EnableLock(true);
    log.Init(dir.File("wv1.log"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) {
                // One entry takes seven calls, so the lock has to be held from BeginMessage to
                // EndMessage. Locking each call by itself would let another thread's piece slip in
                // between.
                log.BeginMessage(util::MSG_LOAD, "worker", t);
                for (int piece = 0; piece < 5; ++piece) log << std::string(1, char('a' + t)) << int32_t(piece);
                log.EndMessage();
            }
        });
    }
    for (auto& th : threads) th.join();
    // A sink that logs again re-enters the lock on the same thread.
    log.SetCallbackA([&log](const char*) {
        // The inner entry has the same level and so comes back to this callback; the flag ends the
        // recursion after one round. A plain static is enough, as the worker threads have been
        // joined.
        static bool inside = false;
        if (!inside) {
            inside = true;
            log.BeginMessage(util::MSG_LOAD, "nested", 0);
            log << "inner";
            log.EndMessage();
            inside = false;
        }
        return 0;
    });
    log.SetLevelMask(util::MSG_LOAD, util::LOG_FILE | util::LOG_CALLBACK_A);
    Entry(log, util::MSG_LOAD, "outer", 0, "outer");
    log.Close();

    std::string text = AfterBanner(TempDir::Read(dir.File("wv1.log")));
    // The back reference \2 requires the same letter in front of all five digits: worker(2)>
    // c0c1c2c3c4 passes, while a foreign letter fails. The digits stand in brackets so that they
    // aren't read as part of the reference's number.
    std::regex line(R"(worker\((\d)\)> ([a-d])0\2[1]\2[2]\2[3]\2[4]  \[MSG_LOAD\])");
    int good = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string one = text.substr(start, end - start);
        // The entries called outer and nested have another form and are passed over here.
        if (one.rfind("worker", 0) == 0) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(one, m, line)) << one;
            // Thread 0 writes a, thread 1 writes b, and so on, so this also catches a prefix
            // joined to another thread's text.
            EXPECT_EQ(m[1].str()[0] - '0', m[2].str()[0] - 'a');
            ++good;
        }
        start = end + 1;
    }
    // 4 threads with 200 entries each; a lost entry would lower the count.
    EXPECT_EQ(good, 800);
    EXPECT_NE(text.find("nested(0)> inner"), std::string::npos);
}

TEST(Logger, DefaultMasksMatchTheStartUpValues) {
    Logger& log = Logger::Instance();
    // Moves one mask away from its default, so that the call below has something to reset.
    log.SetLevelMask(util::MSG_ERROR, 1);
    util::SetDefaultLogMasks();
    EXPECT_EQ(log.GetLevelMask(util::MSG_BADDATA), 74);
    EXPECT_EQ(log.GetLevelMask(util::MSG_FATAL), 42);
    // 10 is the file and debugger pair that is also part of 74 and 42, here without a callback.
    for (int level = util::MSG_ERROR; level <= util::MSG_SCRIPT; ++level) EXPECT_EQ(log.GetLevelMask(level), 10);
    EXPECT_EQ(log.GetLevelMask(util::MSG_SECURE) & util::LOG_FILE, 0);
}

TEST(Logger, FailedAssertionIsLoggedAndExecutionContinues) {
    testsupport::LogCapture capture;
    int after = 0;
    // A failed WV_ASSERT logs the condition and the source file and then returns, so the code
    // behind it still runs and has to cope with the condition being false.
    WV_ASSERT(1 + 1 == 3);
    after = 1;
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains("--- PROGRAMMER ASSERT!!! ---"));
    EXPECT_TRUE(capture.Contains("1 + 1 == 3"));
    EXPECT_TRUE(capture.Contains("logger_test.cpp"));
}

}  // namespace
