/*
 * Turns a JSON text into a tree in one forward pass. ParseJson makes the tree and a Parser over
 * it; ParseValue looks at the next characters and hands over to the string, number, array or
 * object reader, and the containers call it back for their contents. The readers share one input
 * cursor and one output cursor, so each must leave both just past what it handled. Failure travels
 * up as a null node, and ParseJson then drops the whole tree, including the nodes already made.
 */
#include "engine/web/json/json_parser.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace web {

namespace {

// Exponents beyond this already overflow or underflow a long double; clamping keeps the
// exponent's digits and the power's squarings bounded on hostile input.
constexpr int64_t kMaxDecimalExponent = 10000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Answers -1 for anything but a hex digit, which ReadHexQuad takes as the end of the digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 10^n for n >= 0 by repeated squaring.
long double PowerOfTen(int64_t n) {
    long double result = 1.0L;
    long double base = 10.0L;
    while (n > 0) {
        // Each set bit of n multiplies in its own power: 5 is binary 101, so the result is 10^1
        // times 10^4.
        if (n & 1) result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

// Converting a double outside the int64 range is undefined behaviour, so NaN and both bounds are
// handled before the cast.
int64_t ClampToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<int64_t>::max();
    // -2^63 itself fits in an int64, hence the strict comparison here against the >= above.
    if (value < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Serves one parse and writes into a tree it does not own. It points into the text, which must
// stay alive until ParseDocument returns; the finished tree keeps no pointer into it, since
// strings and keys are copied.
class Parser {
public:
    Parser(std::string_view text, JsonTree& tree) : m_pos(text.data()), m_end(text.data() + text.size()), m_tree(tree) {
        // Every string's output, with its terminating zero, is no longer than its input with
        // the opening quote: one buffer the size of the text holds them all.
        m_tree.texts = std::make_unique_for_overwrite<char[]>(text.size() + 1);
        m_out = m_tree.texts.get();
    }

    JsonNode* ParseDocument() {
        SkipSpace();
        return ParseValue(0);
    }

private:
    void SkipSpace() {
        while (m_pos < m_end && static_cast<unsigned char>(*m_pos) >= 1 && static_cast<unsigned char>(*m_pos) <= 32)
            ++m_pos;
    }

    bool StartsWith(const char* word) const {
        const size_t length = std::strlen(word);
        // The length is tested first because the text need not end with a zero, and memcmp must
        // not read past m_end.
        return size_t(m_end - m_pos) >= length && std::memcmp(m_pos, word, length) == 0;
    }

    JsonNode* NewNode(int32_t type) {
        // A deque leaves its elements in place when it grows at the end, so the pointers in Next,
        // Prev and Child stay valid. A vector would move the nodes.
        JsonNode& node = m_tree.nodes.emplace_back();
        node.Type = type;
        return &node;
    }

    // Expects the cursor on the value's first character, with whitespace already skipped. depth is
    // the number of containers around the value, 0 for the document's own.
    JsonNode* ParseValue(int depth) {
        if (m_pos >= m_end) return nullptr;
        if (StartsWith("null")) {
            m_pos += 4;
            return NewNode(kJsonNull);
        }
        if (StartsWith("false")) {
            m_pos += 5;
            return NewNode(kJsonFalse);
        }
        if (StartsWith("true")) {
            m_pos += 4;
            JsonNode* node = NewNode(kJsonTrue);
            node->Int = 1;
            return node;
        }
        const char c = *m_pos;
        if (c == '"') {
            JsonNode* node = NewNode(kJsonString);
            node->String = ParseString();
            return node;
        }
        if (c == '-' || IsDigit(c)) return ParseNumber();
        if (c == '[') return ParseArray(depth + 1);
        if (c == '{') return ParseObject(depth + 1);
        // No value starts with any other character, so the "]" after the comma in "[1,]" fails the
        // parse here.
        return nullptr;
    }

    // After the opening quote's position; answers the text written to the string buffer.
    const char* ParseString() {
        ++m_pos;
        // Keys and string values lie one after another in the buffer, which is never reallocated,
        // so this pointer stays good as long as the tree does.
        char* const start = m_out;
        while (m_pos < m_end && *m_pos != '"') {
            if (*m_pos != '\\') {
                *m_out++ = *m_pos++;
                continue;
            }
            ++m_pos;
            // A backslash that is the last byte of the text writes nothing.
            if (m_pos >= m_end) break;
            const char escaped = *m_pos++;
            switch (escaped) {
                case 'b': *m_out++ = '\b'; break;
                case 'f': *m_out++ = '\f'; break;
                case 'n': *m_out++ = '\n'; break;
                case 'r': *m_out++ = '\r'; break;
                case 't': *m_out++ = '\t'; break;
                case 'u': WriteCodePoint(ReadUnicodeEscape()); break;
                default: *m_out++ = escaped; break;
            }
        }
        if (m_pos < m_end) ++m_pos;  // the closing quote
        *m_out++ = '\0';
        return start;
    }

    // The four characters after "\u" (fewer at the end of the text): their leading hex digits.
    uint32_t ReadHexQuad() {
        const char* const stop = m_pos + std::min<ptrdiff_t>(4, m_end - m_pos);
        uint32_t code = 0;
        bool digits = true;
        for (; m_pos < stop; ++m_pos) {
            const int value = digits ? HexValue(*m_pos) : -1;
            if (value < 0) {
                // After the first character that is no hex digit, the rest of the four are stepped
                // over without counting: "41zz" gives 0x41.
                digits = false;
                continue;
            }
            code = code * 16 + uint32_t(value);
        }
        return code;
    }

    // After "\u": the code point, joining a surrogate pair; 0 for what writes nothing.
    uint32_t ReadUnicodeEscape() {
        const uint32_t code = ReadHexQuad();
        if (code >= 0xDC00 && code <= 0xDFFF) return 0;
        if (code < 0xD800 || code > 0xDBFF) return code;
        // The cursor has not moved past the high surrogate yet, so whatever follows a lone one is
        // still read as ordinary text.
        if (m_end - m_pos < 2 || m_pos[0] != '\\' || m_pos[1] != 'u') return 0;
        m_pos += 2;
        const uint32_t low = ReadHexQuad();
        if (low < 0xDC00 || low > 0xDFFF) return 0;
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }

    // Writes one to four bytes depending on the size of the code: 0x20AC becomes E2 82 AC. No form
    // is longer than the escape it came from, which the size of the buffer relies on.
    void WriteCodePoint(uint32_t code) {
        // A zero byte would end the zero-terminated text early.
        if (code == 0) return;
        if (code < 0x80) {
            *m_out++ = char(code);
        } else if (code < 0x800) {
            *m_out++ = char(0xC0 | (code >> 6));
            *m_out++ = char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *m_out++ = char(0xE0 | (code >> 12));
            *m_out++ = char(0x80 | ((code >> 6) & 0x3F));
            *m_out++ = char(0x80 | (code & 0x3F));
        } else {
            *m_out++ = char(0xF0 | (code >> 18));
            *m_out++ = char(0x80 | ((code >> 12) & 0x3F));
            *m_out++ = char(0x80 | ((code >> 6) & 0x3F));
            *m_out++ = char(0x80 | (code & 0x3F));
        }
    }

    // Reads the digits as one whole number and applies the decimal point and the exponent
    // afterwards as a single power of ten. In "2.5e3" the accumulator reaches 25, scale is -1 and
    // exponent 3, so the value is 25 * 10^2 = 2500.
    JsonNode* ParseNumber() {
        JsonNode* node = NewNode(kJsonNumber);
        bool negative = false;
        if (*m_pos == '-') {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_end && *m_pos == '0') ++m_pos;

        // Integer digits: exact in the counter (modulo 2^64); the floating accumulator takes
        // over from the counter's value after 19 digits.
        uint64_t counter = 0;
        long double accumulator = 0.0L;
        int digits = 0;
        // One leading zero has already been stepped over, so a second one finds no digits here:
        // "007" ends after its first zero.
        if (m_pos < m_end && *m_pos >= '1' && *m_pos <= '9') {
            while (m_pos < m_end && IsDigit(*m_pos)) {
                const int digit = *m_pos++ - '0';
                counter = counter * 10 + uint64_t(digit);
                // Nineteen digits fit in the counter, as 10^19 - 1 is below 2^64, so the
                // accumulator starts from an exact value.
                if (++digits == 19) accumulator = static_cast<long double>(counter);
                else if (digits > 19) accumulator = accumulator * 10 + digit;
            }
        }
        if (digits < 19) accumulator = static_cast<long double>(counter);

        int64_t scale = 0;
        bool fraction = false;
        // A point belongs to the number only when a digit follows it; otherwise the number ends
        // before the point.
        if (m_end - m_pos >= 2 && m_pos[0] == '.' && IsDigit(m_pos[1])) {
            fraction = true;
            ++m_pos;
            while (m_pos < m_end && IsDigit(*m_pos)) {
                accumulator = accumulator * 10 + (*m_pos++ - '0');
                if (scale > -kMaxDecimalExponent) --scale;
            }
        }

        int64_t exponent = 0;
        if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
            ++m_pos;
            bool negativeExponent = false;
            if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-')) negativeExponent = *m_pos++ == '-';
            while (m_pos < m_end && IsDigit(*m_pos)) {
                exponent = std::min(exponent * 10 + (*m_pos++ - '0'), kMaxDecimalExponent);
            }
            if (negativeExponent) exponent = -exponent;
        }

        const int64_t power = scale + exponent;
        long double value = accumulator;
        // Zero skips the scaling because the power can be infinite, and zero times infinity is
        // NaN; "0e9999" thus gives 0.
        if (value != 0.0L) value = power < 0 ? value / PowerOfTen(-power) : value * PowerOfTen(power);
        node->Double = static_cast<double>(negative ? -value : value);
        if (!fraction && exponent == 0) {
            // Negating as unsigned cannot overflow: for "-9223372036854775808" the counter is
            // 2^63, which negates to itself and converts to the smallest int64.
            node->Int = static_cast<int64_t>(negative ? uint64_t(0) - counter : counter);
        } else {
            // With a fraction or exponent the counter is not the whole value, so Int is taken from
            // the scaled double: "2.9" gives 2.
            node->Int = ClampToInt64(node->Double);
        }
        return node;
    }

    // Appends child after last (or as the first child of parent).
    static void Link(JsonNode* parent, JsonNode*& last, JsonNode* child) {
        if (last) {
            last->Next = child;
            child->Prev = last;
        } else {
            parent->Child = child;
        }
        last = child;
    }

    JsonNode* ParseArray(int depth) {
        // depth counts this array too, so the outermost container is 1. The limit bounds the
        // recursion, and with it the stack, on a long run of "[".
        if (depth > kMaxJsonDepth) return nullptr;
        ++m_pos;
        JsonNode* array = NewNode(kJsonArray);
        SkipSpace();
        if (m_pos < m_end && *m_pos == ']') {
            ++m_pos;
            return array;
        }
        JsonNode* last = nullptr;
        for (;;) {
            JsonNode* element = ParseValue(depth);
            if (!element) return nullptr;
            Link(array, last, element);
            SkipSpace();
            if (m_pos >= m_end) return nullptr;
            const char c = *m_pos++;
            if (c == ']') return array;
            if (c != ',') return nullptr;
            SkipSpace();
        }
    }

    JsonNode* ParseObject(int depth) {
        if (depth > kMaxJsonDepth) return nullptr;
        ++m_pos;
        JsonNode* object = NewNode(kJsonObject);
        SkipSpace();
        if (m_pos < m_end && *m_pos == '}') {
            ++m_pos;
            return object;
        }
        JsonNode* last = nullptr;
        for (;;) {
            // Checked for the first member and again after each comma, so {"a":1,} fails here.
            if (m_pos >= m_end || *m_pos != '"') return nullptr;
            const char* key = ParseString();
            SkipSpace();
            if (m_pos >= m_end || *m_pos != ':') return nullptr;
            ++m_pos;
            SkipSpace();
            JsonNode* member = ParseValue(depth);
            if (!member) return nullptr;
            // Repeated names are not looked for: both members stay linked, in text order.
            member->Key = key;
            Link(object, last, member);
            SkipSpace();
            if (m_pos >= m_end) return nullptr;
            const char c = *m_pos++;
            if (c == '}') return object;
            if (c != ',') return nullptr;
            SkipSpace();
        }
    }

    const char* m_pos;
    const char* const m_end;
    JsonTree& m_tree;
    // The next free byte of the tree's text buffer; it only moves forward.
    char* m_out = nullptr;
};

}  // namespace

std::unique_ptr<JsonTree> ParseJson(std::string_view text) {
    auto tree = std::make_unique<JsonTree>();
    tree->root = Parser(text, *tree).ParseDocument();
    if (!tree->root) return nullptr;
    return tree;
}

}  // namespace web
