#pragma once
// A shader package without a device for the recording renderer: it records its calls
// ("SetParameter(solid_color, 1, 0.5, 0, 1)", "Begin()", "End()") into a log that all its
// clones share, so a test sees what a clone taken by the code under test was asked.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/shaders/shader.h"

namespace testsupport {

class RecordingShader : public graphics::Shader {
public:
    using Log = std::vector<std::string>;

    RecordingShader() : m_log(std::make_shared<Log>()) {}
    explicit RecordingShader(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    const Log& Calls() const { return *m_log; }
    std::shared_ptr<Log> SharedLog() const { return m_log; }

    bool IsValid() const override { return true; }
    bool SetParameter(const std::string& name, int32_t value) override;
    bool SetParameter(const std::string& name, const math::Vec4& value) override;
    bool SetParameter(const std::string& name, const math::Vec2& value) override;
    bool SetParameter(const std::string& name, float value) override;
    void Begin() override { m_log->push_back("Begin()"); }
    void End() override { m_log->push_back("End()"); }
    std::unique_ptr<graphics::Shader> Clone() const override { return std::make_unique<RecordingShader>(m_log); }

private:
    std::shared_ptr<Log> m_log;
};

}  // namespace testsupport
