#pragma once
// Reads the developer mode's "Play report: " lines (demos/wv1/devtools/wv1_play_report.h) back into
// values, for the tests of the line and the process tests that play from it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reporttest {

struct ReportGroup {
    int32_t id = 0;
    std::vector<std::string> states;  // oldest first; "GONE" last once the group left
    std::vector<std::string> order;
    int32_t x = -1, y = -1;  // the table's centre in window pixels
    bool HasTable() const { return x >= 0 && y >= 0; }
};

struct ReportProp {
    std::string name;
    std::string state;
    int32_t x = 0, y = 0;
};

// A shop cat: hungry or content, and the seconds of patience it has left.
struct ReportCat {
    bool hungry = false;
    double patience = 0.0;
};

// An open tip: where a click reaches its OK label and its window's corners, in window pixels.
struct ReportTip {
    int32_t okX = 0, okY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Report {
    std::string mode;
    double clock = 0.0;
    std::string time;
    int32_t score = 0;
    int32_t stars = 0;
    std::vector<std::string> inventory;
    std::vector<ReportGroup> groups;
    std::vector<ReportProp> props;
    std::vector<ReportCat> cats;  // empty when the line has no cats field
    bool tipOpen = false;
    ReportTip tip;                      // while tipOpen
    std::vector<std::string> tipsSeen;  // the tips the player has been shown

    const ReportGroup* FindGroup(int32_t id) const;
    // The first prop of that name; none when there is none.
    const ReportProp* FindProp(const std::string& name) const;
};

// One line (anything before the prefix and the log file's level after the line allowed); false when it is no report or
// a field does not read.
bool ParseReport(const std::string& line, Report& out);
// Every report line of a log, in order.
std::vector<Report> ReadReports(const std::string& log);

// The report lines of a log file that a running game writes to: each look reads on from the
// end of the last whole line the previous look read (the game writes ten lines a second, and
// a long day's log is read again and again).
class ReportFollower {
public:
    explicit ReportFollower(std::string path) : m_path(std::move(path)) {}
    // Every report the file holds so far, in order.
    const std::vector<Report>& Read();

private:
    std::string m_path;
    uint64_t m_offset = 0;  // the bytes read, up to the end of a whole line
    std::vector<Report> m_reports;
};

}  // namespace reporttest
