// Parsing speed of the JSON reader on service-reply-shaped texts of about 1 MB, as bytes of
// text per second (goal: at least 50 MB/s). "Records" is a result list of objects with
// names, numbers and flags; "Escapes" is text-heavy, with escapes and \u pairs in every
// string; "Numbers" is a long array of integers and fractions.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/web/json/social_json.h"

namespace {

constexpr size_t kTargetBytes = 1 << 20;

std::string Records() {
    std::string text = "{\"Result\": {\"items\": [";
    for (int i = 0; text.size() < kTargetBytes; ++i) {
        if (i) text += ",";
        text += "{\"id\": " + std::to_string(100000 + i) + ", \"name\": \"item number " + std::to_string(i) +
                "\", \"price\": " + std::to_string(i % 997) + ".25, \"owned\": " + (i % 3 ? "true" : "false") +
                ", \"tags\": [\"a\", \"bb\", null]}";
    }
    return text + "]}}";
}

std::string Escapes() {
    std::string text = "[";
    for (int i = 0; text.size() < kTargetBytes; ++i) {
        if (i) text += ",";
        text += "\"line\\tone\\nline \\\"two\\\" caf\\u00e9 \\ud83d\\ude00 and some plain words to copy\"";
    }
    return text + "]";
}

std::string Numbers() {
    std::string text = "[";
    for (int i = 0; text.size() < kTargetBytes; ++i) {
        if (i) text += ",";
        text += i % 2 ? std::to_string(i * 7919) : "-" + std::to_string(i) + ".0625e2";
    }
    return text + "]";
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        web::SocialJSON json;
        if (!json.Set(text)) state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(json.GetRoot());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_JsonRecords(benchmark::State& state) { Parse(state, Records()); }
void BM_JsonEscapes(benchmark::State& state) { Parse(state, Escapes()); }
void BM_JsonNumbers(benchmark::State& state) { Parse(state, Numbers()); }

}  // namespace

BENCHMARK(BM_JsonRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonEscapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonNumbers)->Unit(benchmark::kMillisecond);
