/*
 * Turns each parameter set on the shader into one line of text and appends it to the log. The four
 * overloads differ only in how they unpack their value into floats for one shared formatter, and
 * each reports success whatever the name.
 */
#include "tests/support/wvh/recording_shader.h"

#include <sstream>

namespace testsupport {

namespace {

// Default stream formatting drops trailing zeros and keeps six significant digits, so 2.0f is
// logged as "2" and 1234567 as "1.23457e+06".
std::string Call(const std::string& name, std::initializer_list<float> values) {
    std::ostringstream text;
    text << "SetParameter(" << name;
    for (float value : values) text << ", " << value;
    text << ")";
    return text.str();
}

}  // namespace

bool RecordingShader::SetParameter(const std::string& name, int32_t value) {
    m_log->push_back(Call(name, {static_cast<float>(value)}));
    return true;
}

bool RecordingShader::SetParameter(const std::string& name, const math::Vec4& value) {
    m_log->push_back(Call(name, {value.x, value.y, value.z, value.w}));
    return true;
}

bool RecordingShader::SetParameter(const std::string& name, const math::Vec2& value) {
    m_log->push_back(Call(name, {value.x, value.y}));
    return true;
}

bool RecordingShader::SetParameter(const std::string& name, float value) {
    m_log->push_back(Call(name, {value}));
    return true;
}

}  // namespace testsupport
