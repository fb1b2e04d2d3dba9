// Finds the initial values of global constants in preprocessed HLSL.
#include "platform/shader/hlsl_defaults.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace shc::detail {

namespace {

// Other is used for string literals; a character that starts no other kind becomes Punctuation.
enum class TokenKind : uint8_t { Identifier, Number, Punctuation, Other };

// text points into the string given to Tokenise, which must outlive the tokens.
struct Token {
    TokenKind kind;
    std::string_view text;
};

// The casts to unsigned char here and below are needed because these functions are undefined for
// negative char values.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips white space, comments and preprocessor lines the front end leaves behind (#line).
size_t SkipSpace(std::string_view text, size_t i, bool& lineStart) {
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // lineStart is left as it was, so an indented '#' still counts as the start of a
            // preprocessor line.
            ++i;
        } else if (c == '#' && lineStart) {
            // Stops at the '\n' without taking it, so that the next round sets lineStart again.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    bool lineStart = true;
    size_t i = 0;
    while ((i = SkipSpace(text, i, lineStart)) < text.size()) {
        // A token has begun on this line, so a '#' further along is punctuation and does not hide
        // the rest of the line.
        lineStart = false;
        const size_t start = i;
        const char c = text[i];
        // Punctuation is taken one character at a time, so "==" comes out as two "=" tokens.
        TokenKind kind = TokenKind::Punctuation;
        if (IsIdentifierStart(c)) {
            while (i < text.size() && IsIdentifierChar(text[i])) {
                ++i;
            }
            kind = TokenKind::Identifier;
        } else if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            // Digits, a point, an exponent with its sign, a hex prefix and type suffixes.
            const bool hex = c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
            while (i < text.size()) {
                const char d = text[i];
                // "1e-3" is one token, while "1-3" is three. In hex an 'e' is a digit, so "0x1e-3"
                // splits at the sign. The token's first character is a digit or a point, so text[i
                // - 1] is not read for it.
                const bool exponentSign = !hex && (d == '+' || d == '-') && (text[i - 1] == 'e' || text[i - 1] == 'E');
                if (!IsIdentifierChar(d) && d != '.' && !exponentSign) {
                    break;
                }
                ++i;
            }
            kind = TokenKind::Number;
        } else if (c == '"') {
            i = text.find('"', i + 1);
            // An unclosed string takes the rest of the text.
            i = i == std::string_view::npos ? text.size() : i + 1;
            kind = TokenKind::Other;
        } else {
            ++i;
        }
        tokens.push_back({kind, text.substr(start, i - start)});
    }
    return tokens;
}

// float, float3, float4x4, int2, bool, half4 ...: the names of value types.
bool IsTypeName(std::string_view name) {
    static constexpr std::string_view kBases[] = {"float",      "half",     "double",   "int",
                                                  "uint",       "bool",     "dword",    "min16float",
                                                  "min10float", "min16int", "min12int", "min16uint"};
    const auto isSize = [](char c) { return c >= '1' && c <= '4'; };
    for (const std::string_view base : kBases) {
        if (name.substr(0, base.size()) != base) {
            continue;
        }
        const std::string_view rest = name.substr(base.size());
        // "float3" leaves "3" and "float4x4" leaves "4x4", which both pass; "float5" and a name
        // such as "floats" do not.
        if (rest.empty() || (rest.size() == 1 && isSize(rest[0])) ||
            (rest.size() == 3 && isSize(rest[0]) && rest[1] == 'x' && isSize(rest[2]))) {
            return true;
        }
    }
    return false;
}

bool ParseNumber(std::string_view text, float& out) {
    std::string digits(text);
    // "1.5f" becomes "1.5" and "10UL" becomes "10". Hex numbers are left alone, since the F of
    // "0x1F" is a digit.
    while (!digits.empty() && std::strchr("fFhHlLuU", digits.back()) != nullptr &&
           !(digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X'))) {
        digits.pop_back();
    }
    if (digits.empty()) {
        return false;
    }
    char* end = nullptr;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = static_cast<float>(std::strtoul(digits.c_str(), &end, 16));
    } else {
        out = std::strtof(digits.c_str(), &end);
    }
    // The whole text has to be consumed: "1.5.2" stops after "1.5" and is refused.
    return end == digits.c_str() + digits.size();
}

// Reads one value (a number, a constructor, a braced list) and appends its numbers.
class ValueParser {
public:
    // Keeps a reference to tokens, so the vector must outlive the parser. The range runs from
    // begin up to but not including end.
    ValueParser(const std::vector<Token>& tokens, size_t begin, size_t end)
        : m_tokens(tokens), m_at(begin), m_end(end) {}

    // True when the whole range is one value.
    bool ParseAll(std::vector<float>& out) { return ParseValue(out, 0) && m_at == m_end; }

private:
    // Bounds the recursion, so that a long run of brackets or signs fails instead of using up the
    // stack.
    static constexpr int kMaxNesting = 32;

    bool Is(std::string_view text) const { return m_at < m_end && m_tokens[m_at].text == text; }

    // On success m_at stands just past the value. On failure m_at may have moved and out may hold
    // part of the numbers, so the caller has to discard them, as ScanStatement does.
    bool ParseValue(std::vector<float>& out, int nesting) {
        if (m_at >= m_end || nesting > kMaxNesting) {
            return false;
        }
        const Token& token = m_tokens[m_at];
        if (token.text == "-" || token.text == "+") {
            ++m_at;
            // Marks where the operand's numbers begin: -float2(1, 2) appends -1 and -2 and leaves
            // earlier values in out unchanged.
            const size_t first = out.size();
            if (!ParseValue(out, nesting + 1)) {
                return false;
            }
            if (token.text == "-") {
                for (size_t i = first; i < out.size(); ++i) {
                    out[i] = -out[i];
                }
            }
            return true;
        }
        if (token.kind == TokenKind::Number) {
            float value = 0.0f;
            ++m_at;
            if (!ParseNumber(token.text, value)) {
                return false;
            }
            out.push_back(value);
            return true;
        }
        if (token.text == "true" || token.text == "false") {
            ++m_at;
            out.push_back(token.text == "true" ? 1.0f : 0.0f);
            return true;
        }
        if (token.text == "{") {
            ++m_at;
            return ParseList(out, "}", nesting);
        }
        if (token.text == "(") {
            // Brackets hold a single value: (1) is read, while the cast (float)1 and the sum (1 +
            // 2) are refused.
            ++m_at;
            return ParseValue(out, nesting + 1) && Expect(")");
        }
        if (token.kind == TokenKind::Identifier && IsTypeName(token.text) && m_at + 1 < m_end &&
            m_tokens[m_at + 1].text == "(") {
            // Steps over the type name and its bracket. Nested constructors are flattened, so
            // float3(float2(1, 2), 3) gives 1, 2, 3; the count is not compared with the type's
            // size.
            m_at += 2;
            return ParseList(out, ")", nesting);
        }
        return false;
    }

    // Values separated by commas up to `close`; a trailing comma is allowed.
    bool ParseList(std::vector<float>& out, std::string_view close, int nesting) {
        // The opening bracket has been consumed already. An empty list succeeds and adds nothing.
        // If the tokens run out, ParseValue fails, which ends the loop.
        while (!Is(close)) {
            if (!ParseValue(out, nesting + 1)) {
                return false;
            }
            if (Is(",")) {
                ++m_at;
            } else if (!Is(close)) {
                return false;
            }
        }
        return Expect(close);
    }

    // Moves on only when the token matches.
    bool Expect(std::string_view text) {
        if (!Is(text)) {
            return false;
        }
        ++m_at;
        return true;
    }

    const std::vector<Token>& m_tokens;
    size_t m_at;
    size_t m_end;
};

// The declared name when [begin, end) is the left side of a constant's declaration.
std::string_view DeclaredName(const std::vector<Token>& tokens, size_t begin, size_t end) {
    size_t i = begin;
    const auto isIdentifier = [&](size_t at) { return at < end && tokens[at].kind == TokenKind::Identifier; };
    // Passes over leading qualifiers. For "uniform const float4 tint[2] : register(c3)" it stops
    // at float4, and the rest of the function checks the name, the array size and the binding.
    while (isIdentifier(i)) {
        const std::string_view word = tokens[i].text;
        if (word == "static" || word == "groupshared" || word == "typedef") {
            return {};  // not a constant of the table
        }
        if (word != "uniform" && word != "extern" && word != "shared" && word != "row_major" &&
            word != "column_major" && word != "const") {
            break;
        }
        ++i;
    }
    // A type and a name must follow. A lone identifier, as on the left of "x = 1", is not a
    // declaration.
    if (!isIdentifier(i) || !isIdentifier(i + 1)) {
        return {};
    }
    const std::string_view name = tokens[i + 1].text;
    i += 2;
    while (i < end && tokens[i].text == "[") {
        while (i < end && tokens[i].text != "]") {
            ++i;
        }
        // A missing "]" puts i past end, so the comparison at the bottom fails and no name is
        // returned.
        ++i;
    }
    // Takes a colon and an identifier, then an optional bracket group, as often as they occur:
    // both ": COLOR" and ": register(c3)" fit.
    while (i < end && tokens[i].text == ":") {
        if (!isIdentifier(i + 1)) {
            return {};
        }
        i += 2;
        if (i < end && tokens[i].text == "(") {
            while (i < end && tokens[i].text != ")") {
                ++i;
            }
            ++i;
        }
    }
    // Tokens left over mean that the statement has some other shape, so no name is given.
    return i == end ? name : std::string_view();
}

void ScanStatement(const std::vector<Token>& tokens, size_t begin, size_t end, std::vector<SourceDefault>& out) {
    // Looks for the "=" that starts the initializer; depth passes over one inside round or square
    // brackets.
    size_t equals = begin;
    int depth = 0;
    for (; equals < end; ++equals) {
        const std::string_view text = tokens[equals].text;
        if (text == "(" || text == "[") {
            ++depth;
        } else if (text == ")" || text == "]") {
            --depth;
        } else if (text == "=" && depth == 0) {
            break;
        }
    }
    if (equals == end) {
        return;
    }
    const std::string_view name = DeclaredName(tokens, begin, equals);
    if (name.empty()) {
        return;
    }
    SourceDefault found{std::string(name), {}};
    ValueParser parser(tokens, equals + 1, end);
    // An initializer the parser cannot read, such as 2 * 3, still gets an entry, with no values.
    // Clearing is needed because the 2 has already been appended.
    if (!parser.ParseAll(found.values)) {
        found.values.clear();
    }
    out.push_back(std::move(found));
}

}  // namespace

std::vector<SourceDefault> ScanDefaults(std::string_view preprocessed) {
    const std::vector<Token> tokens = Tokenise(preprocessed);
    std::vector<SourceDefault> found;
    // Index of the first token of the statement being collected; ScanStatement gets the tokens
    // from there up to the ";".
    size_t statement = 0;
    bool hasEquals = false;
    int depth = 0;  // of brackets inside an initializer
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view text = tokens[i].text;
        if (depth == 0 && text == ";") {
            ScanStatement(tokens, statement, i, found);
            statement = i + 1;
            hasEquals = false;
        } else if (depth == 0 && text == "=") {
            // From here to the ";" a "{" opens a list of values, as in "float a[2] = {1, 2};", and
            // not a body to skip.
            hasEquals = true;
        } else if (text == "{" && depth == 0 && !hasEquals) {
            // A function, structure or buffer body: skipped whole.
            int body = 1;
            while (++i < tokens.size() && body > 0) {
                body += tokens[i].text == "{" ? 1 : tokens[i].text == "}" ? -1 : 0;
            }
            // The loop above ends one token past the closing brace, and the for loop's own ++i
            // would then miss that token. The ";" after a structure ends an empty statement, which
            // ScanStatement ignores.
            --i;
            statement = i + 1;
        } else if (text == "{" || text == "(" || text == "[") {
            // Brackets outside an initializer count too. In "float f(float a = 1) {" the "=" is at
            // depth 1, so hasEquals stays false and the "{" is still seen as a body.
            ++depth;
        } else if ((text == "}" || text == ")" || text == "]") && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, so depth does not go negative and
            // later statements are still split.
            --depth;
        }
    }
    // Tokens after the last ";" form no complete statement and are dropped.
    return found;
}

}  // namespace shc::detail
