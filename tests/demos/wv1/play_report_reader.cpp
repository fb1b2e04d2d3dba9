/*
 * Turns the text after a fixed prefix into a Report and keeps the reports of a growing log.
 * ParseReport cuts a line into key=value words, checks that the required keys are there, then
 * hands the nested values to small readers that split them by their own separators. ReadReports
 * runs it over each line of a text and drops the lines that fail. ReportFollower::Read passes on
 * only lines completed since its last look, so its offset and its list of reports must change
 * together.
 */
#include "tests/demos/wv1/play_report_reader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace reporttest {

namespace {

constexpr const char* kPrefix = "Play report: ";

// Empty pieces are kept, so the result has at least one part: "a::b" split at ':' gives "a", ""
// and "b". The readers below count on this when they check the number of fields.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "-" is the empty list.
std::vector<std::string> List(const std::string& text, char separator) {
    // Empty text is not "-" and gives a list of one empty string; an empty groups value therefore
    // fails the field count instead of passing as no groups.
    return text == "-" ? std::vector<std::string>() : Split(text, separator);
}

bool Int(const std::string& text, int32_t& out) {
    // Without this check strtol would stop at the terminator at once and empty text would pass as
    // 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = static_cast<int32_t>(std::strtol(text.c_str(), &end, 10));
    return *end == '\0';
}

bool Point(const std::string& x, const std::string& y, int32_t& outX, int32_t& outY) {
    return Int(x, outX) && Int(y, outY);
}

// Reads entries such as "3:A>B:p+q:10,20": id 3, states A and B, order p and q, centre 10,20.
// Entries ahead of a bad one stay in the output, so the caller must drop it on false.
bool ReadGroups(const std::string& text, std::vector<ReportGroup>& out) {
    for (const std::string& entry : List(text, ';')) {
        const std::vector<std::string> fields = Split(entry, ':');
        if (fields.size() != 4) return false;
        const std::vector<std::string> point = Split(fields[3], ',');
        ReportGroup group;
        group.states = List(fields[1], '>');
        group.order = List(fields[2], '+');
        // The size test has to come before Point, which indexes both coordinates.
        if (!Int(fields[0], group.id) || point.size() != 2 || !Point(point[0], point[1], group.x, group.y))
            return false;
        out.push_back(group);
    }
    return true;
}

bool ReadProps(const std::string& text, std::vector<ReportProp>& out) {
    for (const std::string& entry : List(text, ';')) {
        const std::vector<std::string> fields = Split(entry, ':');
        if (fields.size() != 3) return false;
        const std::vector<std::string> point = Split(fields[2], ',');
        ReportProp prop{fields[0], fields[1]};
        if (point.size() != 2 || !Point(point[0], point[1], prop.x, prop.y)) return false;
        out.push_back(prop);
    }
    return true;
}

bool ReadCats(const std::string& text, std::vector<ReportCat>& out) {
    for (const std::string& entry : List(text, ';')) {
        const std::vector<std::string> fields = Split(entry, ':');
        if (fields.size() != 2 || (fields[0] != "hungry" && fields[0] != "content")) return false;
        out.push_back({fields[0] == "hungry", std::atof(fields[1].c_str())});
    }
    return true;
}

// "-" or six numbers.
bool ReadTip(const std::string& text, bool& open, ReportTip& out) {
    // Set before the numbers are read, so it stays true even when they turn out malformed.
    open = text != "-";
    if (!open) return true;
    const std::vector<std::string> numbers = Split(text, ',');
    return numbers.size() == 6 && Int(numbers[0], out.okX) && Int(numbers[1], out.okY) && Int(numbers[2], out.left) &&
           Int(numbers[3], out.top) && Int(numbers[4], out.right) && Int(numbers[5], out.bottom);
}

}  // namespace

const ReportGroup* Report::FindGroup(int32_t id) const {
    for (const ReportGroup& group : groups)
        if (group.id == id) return &group;
    return nullptr;
}

const ReportProp* Report::FindProp(const std::string& name) const {
    for (const ReportProp& prop : props)
        if (prop.name == name) return &prop;
    return nullptr;
}

bool ParseReport(const std::string& line, Report& out) {
    const size_t at = line.find(kPrefix);
    if (at == std::string::npos) return false;
    std::map<std::string, std::string> fields;
    std::string text = line.substr(at + std::string(kPrefix).size());
    // The log file's lines end with their level.
    if (const size_t level = text.find(" [MSG_"); level != std::string::npos) text.resize(level);
    // Words end at whitespace, so no value can contain a space.
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) return false;
        fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    // The other fields are optional. Checking here matters because operator[] below would quietly
    // create an empty value for a missing key.
    for (const char* name : {"mode", "clock", "time", "score", "stars", "inventory", "groups", "props"})
        if (!fields.count(name)) return false;
    // Filled apart from the output, so a line that fails halfway leaves the caller's report
    // untouched.
    Report report;
    report.mode = fields["mode"];
    report.clock = std::atof(fields["clock"].c_str());
    report.time = fields["time"];
    report.inventory = List(fields["inventory"], '+');
    if (!Int(fields["score"], report.score) || !Int(fields["stars"], report.stars)) return false;
    if (!ReadGroups(fields["groups"], report.groups) || !ReadProps(fields["props"], report.props)) return false;
    if (fields.count("cats") && !ReadCats(fields["cats"], report.cats)) return false;
    if (fields.count("tip") && !ReadTip(fields["tip"], report.tipOpen, report.tip)) return false;
    if (fields.count("tipsseen")) report.tipsSeen = List(fields["tipsseen"], '+');
    out = report;
    return true;
}

std::vector<Report> ReadReports(const std::string& log) {
    std::vector<Report> reports;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        Report report;
        if (ParseReport(line, report)) reports.push_back(report);
    }
    return reports;
}

// The returned list is the member itself: a later call may grow or clear it, which invalidates
// pointers into its reports.
const std::vector<Report>& ReportFollower::Read() {
    // Binary mode keeps the string's length equal to the bytes in the file, which the offset
    // arithmetic needs.
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return m_reports;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    // A file that shrank was written anew.
    if (size < m_offset) {
        m_offset = 0;
        m_reports.clear();
    }
    in.seekg(static_cast<std::streamoff>(m_offset));
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A half-written last line waits for the next look. With offset 100 and "abc\nde" read, end is
    // 3, the offset moves to 104 and "de" is read again later.
    const size_t end = rest.rfind('\n');
    if (end == std::string::npos) return m_reports;
    const std::vector<Report> more = ReadReports(rest.substr(0, end + 1));
    m_reports.insert(m_reports.end(), more.begin(), more.end());
    m_offset += end + 1;
    return m_reports;
}

}  // namespace reporttest
