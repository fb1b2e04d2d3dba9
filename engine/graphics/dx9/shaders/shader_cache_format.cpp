// The shader cache's file: encoding a translation and decoding it with every check.
#include "engine/graphics/dx9/shaders/shader_cache_format.h"

#include <cstring>
#include <utility>

namespace graphics {

namespace {

// There is no terminator in this array, so its size has to be passed along wherever it is used.
constexpr char kMagic[4] = {'W', 'V', 'S', 'C'};
constexpr size_t kDigestSize = 16;
// No profile has more (ps_3_0: 224 float registers, 16 samplers).
constexpr int32_t kMaxFloatRegisters = 224;
constexpr int32_t kMaxSamplers = 16;
// 224 + 16 = 240 constants at most, which bounds the loop in ReadResult.
constexpr uint32_t kMaxConstants = kMaxFloatRegisters + kMaxSamplers;

// The standard FNV offset basis for 128 bits, joined from two halves because the language has no
// literal that wide.
constexpr unsigned __int128 kFnvOffset =
    (static_cast<unsigned __int128>(0x6c62272e07bb0142ull) << 64) | 0x62b821756295c58dull;
// 2^88 + 0x13b.
constexpr unsigned __int128 kFnvPrime = (static_cast<unsigned __int128>(1) << 88) | 0x13bu;

// Appends values to one growing string. Integers are split by shifts, so the file is the same
// whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
class Writer {
public:
    void Bytes(const void* data, size_t size) { m_out.append(static_cast<const char*>(data), size); }
    void U8(uint8_t value) { m_out.push_back(static_cast<char>(value)); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    void U64(uint64_t value) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void String(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Digest(const ShaderDigest& digest) {
        U64(digest.high);
        U64(digest.low);
    }
    std::string& Out() { return m_out; }

private:
    std::string m_out;
};

// Reads from the front of the bytes; every read fails once one has run past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_at == m_bytes.size(); }

    std::string_view Bytes(size_t size) {
        // Comparing with the bytes left avoids the sum m_at + size, which could wrap; m_at never
        // passes the end, so the difference cannot. With 10 bytes and m_at at 6, a read of 5 fails
        // because only 4 are left.
        if (!m_ok || size > m_bytes.size() - m_at) {
            m_ok = false;
            return std::string_view();
        }
        const std::string_view part = m_bytes.substr(m_at, size);
        m_at += size;
        return part;
    }
    uint8_t U8() {
        const std::string_view b = Bytes(1);
        // A failed read gives 0, so callers can read several fields in a row and ask Ok once
        // afterwards.
        return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
    }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    uint64_t U64() { return Unsigned(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A length larger than the bytes left fails inside Bytes before any memory is taken for the
    // string.
    std::string String() { return std::string(Bytes(U32())); }
    ShaderDigest Digest() {
        ShaderDigest digest;
        digest.high = U64();
        digest.low = U64();
        return digest;
    }

private:
    uint64_t Unsigned(size_t size) {
        const std::string_view b = Bytes(size);
        uint64_t value = 0;
        // The low byte comes first: 34 12 00 00 gives 0x1234. The inner cast to uint8_t keeps
        // bytes above 0x7F from being sign-extended over the higher ones.
        for (size_t i = 0; i < b.size(); ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(b[i])) << (8 * i);
        return value;
    }

    // Only a view: the bytes must outlive the reader and the parts that Bytes returns.
    std::string_view m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

// ReadKey takes the fields back in exactly this order. A change to either needs the other changed
// too, and a new kShaderCacheFormat so that older files are refused.
void WriteKey(Writer& out, const ShaderCacheKey& key) {
    out.String(key.identity);
    out.String(key.sourceName);
    out.String(key.entry);
    out.String(key.profile);
    out.U64(key.sourceLength);
    out.Digest(key.sourceDigest);
}

// Does not check for failure itself; the caller has to ask in.Ok() before using the key.
ShaderCacheKey ReadKey(Reader& in) {
    ShaderCacheKey key;
    key.identity = in.String();
    key.sourceName = in.String();
    key.entry = in.String();
    key.profile = in.String();
    key.sourceLength = in.U64();
    key.sourceDigest = in.Digest();
    return key;
}

void WriteConstant(Writer& out, const shc::Constant& constant, std::string_view glslName) {
    out.String(constant.name);
    out.String(glslName);
    out.U8(static_cast<uint8_t>(constant.type));
    out.U8(static_cast<uint8_t>(constant.registerSet));
    out.U8(constant.rowMajor ? 1 : 0);
    for (int32_t value :
         {constant.rows, constant.columns, constant.elements, constant.registerIndex, constant.registerCount})
        out.I32(value);
    out.U32(static_cast<uint32_t>(constant.defaults.size()));
    for (float value : constant.defaults) {
        uint32_t bits = 0;
        // Copying the bits keeps every float exact, negative zero and NaN included.
        std::memcpy(&bits, &value, sizeof(bits));
        out.U32(bits);
    }
}

// The registers a constant of this shape takes, as the compiler hands them out.
int32_t RegistersNeeded(const shc::Constant& c) {
    // A single row fits one register; otherwise there is one register per row when row major and
    // one per column when not. An array of 2 with 4 rows and 3 columns takes 4 * 2 = 8 registers
    // row major, 3 * 2 = 6 otherwise.
    const int32_t perElement = c.rows == 1 ? 1 : (c.rowMajor ? c.rows : c.columns);
    return perElement * c.elements;
}

// What ConstantTable relies on when it sets the values: shapes of real HLSL types, registers
// inside the profiles, and defaults that fill exactly the constant's registers.
bool IsSound(const shc::Constant& c) {
    // Either sign of a sampler leads in here and the return demands both, so a constant whose type
    // and register set disagree is refused.
    if (c.type == shc::BaseType::Sampler || c.registerSet == shc::RegisterSet::Sampler) {
        return c.type == shc::BaseType::Sampler && c.registerSet == shc::RegisterSet::Sampler && c.rows == 1 &&
               c.columns == 1 && c.elements == 1 && !c.rowMajor && c.registerCount == 1 && c.defaults.empty() &&
               c.registerIndex >= 0 && c.registerIndex < kMaxSamplers;
    }
    // These limits come before the products below and keep them small: at most 4 * 4 * 224 = 3584
    // values.
    if (c.rows < 1 || c.rows > 4 || c.columns < 1 || c.columns > 4 || c.elements < 1 ||
        c.elements > kMaxFloatRegisters || (c.rowMajor && c.rows == 1))
        return false;
    const size_t values = static_cast<size_t>(c.rows * c.columns) * static_cast<size_t>(c.elements);
    return c.registerCount == RegistersNeeded(c) && c.registerIndex >= 0 &&
           c.registerIndex <= kMaxFloatRegisters - c.registerCount &&
           (c.defaults.empty() || c.defaults.size() == values);
}

bool ReadConstant(Reader& in, shc::Constant& constant, std::string& glslName) {
    constant.name = in.String();
    glslName = in.String();
    const uint8_t type = in.U8();
    const uint8_t registerSet = in.U8();
    const uint8_t rowMajor = in.U8();
    // Tested before the casts, so no number above Sampler becomes an enum value. A type or
    // register set added after Sampler would be refused here until these bounds are raised.
    if (type > static_cast<uint8_t>(shc::BaseType::Sampler) ||
        registerSet > static_cast<uint8_t>(shc::RegisterSet::Sampler) || rowMajor > 1)
        return false;
    constant.type = static_cast<shc::BaseType>(type);
    constant.registerSet = static_cast<shc::RegisterSet>(registerSet);
    constant.rowMajor = rowMajor == 1;
    for (int32_t* value :
         {&constant.rows, &constant.columns, &constant.elements, &constant.registerIndex, &constant.registerCount})
        *value = in.I32();
    // Checked against the bytes left before anything is made of it.
    const uint32_t defaults = in.U32();
    // The limit allows 1048576 values, the most that a file of the largest size could hold.
    if (!in.Ok() || defaults > kShaderCacheMaxFileSize / 4) return false;
    const std::string_view bits = in.Bytes(static_cast<size_t>(defaults) * 4);
    if (!in.Ok()) return false;
    constant.defaults.resize(defaults);
    for (uint32_t i = 0; i < defaults; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) word |= static_cast<uint32_t>(static_cast<uint8_t>(bits[i * 4 + b])) << (8 * b);
        std::memcpy(&constant.defaults[i], &word, sizeof(word));
    }
    return !constant.name.empty() && !glslName.empty() && IsSound(constant);
}

bool ReadResult(Reader& in, shc::CompileResult& result) {
    result.glsl = in.String();
    result.messages = in.String();
    const int32_t floatRegisters = in.I32();
    const uint32_t count = in.U32();
    // Both numbers are checked before the table is touched, so a count of 241 is refused without
    // reading a constant.
    if (!in.Ok() || floatRegisters < 0 || floatRegisters > kMaxFloatRegisters || count > kMaxConstants) return false;
    result.constants.SetFloatRegisterCount(floatRegisters);
    for (uint32_t i = 0; i < count; ++i) {
        shc::Constant constant;
        std::string glslName;
        if (!ReadConstant(in, constant, glslName)) return false;
        result.constants.Add(std::move(constant), std::move(glslName));
    }
    return in.Ok() && !result.glsl.empty();
}

}  // namespace

ShaderHasher::ShaderHasher() : m_state(kFnvOffset) {}

void ShaderHasher::Add(std::string_view bytes) {
    for (const char c : bytes) {
        // The xor comes before the multiplication, as FNV-1a requires; the product wraps modulo
        // 2^128. Changing this step changes both file names and digests, so existing entries would
        // no longer be found.
        m_state ^= static_cast<uint8_t>(c);
        m_state *= kFnvPrime;
    }
}

ShaderDigest ShaderHasher::Get() const {
    return ShaderDigest{static_cast<uint64_t>(m_state >> 64), static_cast<uint64_t>(m_state)};
}

ShaderCacheKey MakeShaderCacheKey(std::string_view source, const std::string& sourceName, const std::string& entry,
                                  const std::string& profile) {
    ShaderCacheKey key;
    // Part of the key so that a translation made under a different compiler identity does not
    // match.
    key.identity = shc::CompilerIdentity();
    key.sourceName = sourceName;
    key.entry = entry;
    key.profile = profile;
    key.sourceLength = source.size();
    ShaderHasher hasher;
    hasher.Add(source);
    key.sourceDigest = hasher.Get();
    return key;
}

std::string EncodeShaderCacheEntry(const ShaderCacheKey& key, const shc::CompileResult& result) {
    Writer out;
    out.Bytes(kMagic, sizeof(kMagic));
    out.U32(kShaderCacheFormat);
    WriteKey(out, key);
    out.String(result.glsl);
    out.String(result.messages);
    const shc::ConstantTable& table = result.constants;
    out.I32(table.GetFloatRegisterCount());
    out.U32(static_cast<uint32_t>(table.GetCount()));
    for (int32_t i = 0; i < table.GetCount(); ++i) WriteConstant(out, *table.GetConstant(i), table.GetGlslName(i));
    ShaderHasher hasher;
    // Taken before the digest is appended, so it covers everything from the magic to the last
    // constant.
    hasher.Add(out.Out());
    out.Digest(hasher.Get());
    // Out returns a reference, so without the move the whole string would be copied.
    return std::move(out.Out());
}

bool DecodeShaderCacheEntry(std::string_view bytes, ShaderCacheKey& key, shc::CompileResult& result) {
    result = shc::CompileResult();
    // The smallest size let through is 4 + 4 + 16 = 24 bytes, which also keeps the subtraction
    // below from wrapping.
    if (bytes.size() > kShaderCacheMaxFileSize || bytes.size() < sizeof(kMagic) + 4 + kDigestSize) return false;
    const std::string_view body = bytes.substr(0, bytes.size() - kDigestSize);
    Reader in(body);
    if (in.Bytes(sizeof(kMagic)) != std::string_view(kMagic, sizeof(kMagic)) || in.U32() != kShaderCacheFormat)
        return false;
    ShaderHasher hasher;
    hasher.Add(body);
    // A second reader sees just the last 16 bytes, so `in` ends at the body and AtEnd can tell
    // whether bytes are left over.
    Reader digest(bytes.substr(body.size()));
    if (digest.Digest() != hasher.Get()) return false;

    // The caller's key is overwritten here even when the result then fails to decode.
    key = ReadKey(in);
    if (!in.Ok() || !ReadResult(in, result) || !in.AtEnd()) {
        // ReadResult may have stopped halfway, with the text and some constants already filled in.
        result = shc::CompileResult();
        return false;
    }
    // The flag is not stored in the file; ShaderCache::Store refuses failed results before
    // encoding them.
    result.ok = true;
    return true;
}

}  // namespace graphics
