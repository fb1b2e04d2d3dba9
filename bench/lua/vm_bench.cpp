// The same Lua code on the VM it is linked with: lua_bench (our patched Lua) and
// lua_bench_stock (Lua with the upstream bug fix alone) build from this file, so their
// figures compare directly. The bitwise case needs our operators and is skipped on stock.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>

namespace {

constexpr int kPasses = 100000;

struct StateCloser {
    void operator()(lua_State* state) const { lua_close(state); }
};

// One state with one compiled function f(n); each benchmark iteration calls f(kPasses).
class Script {
public:
    explicit Script(const char* code) : m_state(luaL_newstate()) {
        luaL_openlibs(m_state.get());
        m_loaded = luaL_loadstring(m_state.get(), code) == 0;
        if (m_loaded) m_function = luaL_ref(m_state.get(), LUA_REGISTRYINDEX);
    }

    bool Loaded() const { return m_loaded; }

    double Call() {
        lua_State* L = m_state.get();
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_function);
        lua_pushinteger(L, kPasses);
        double result = -1;
        if (lua_pcall(L, 1, 1, 0) == 0) result = lua_tonumber(L, -1);
        lua_settop(L, 0);
        return result;
    }

private:
    std::unique_ptr<lua_State, StateCloser> m_state;
    bool m_loaded = false;
    int m_function = LUA_NOREF;
};

void RunScript(benchmark::State& state, const char* code) {
    Script script(code);
    if (!script.Loaded()) {
        state.SkipWithError("this VM cannot compile the code");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(script.Call());
    state.SetItemsProcessed(state.iterations() * kPasses);
}

void BM_ArithmeticLoop(benchmark::State& state) {
    RunScript(state,
              "local n = ...\n"
              "local s, x = 0, 1.5\n"
              "for i = 1, n do s = s + i * x - i / 3 + (i % 7) x = x * 0.999 + 0.001 end\n"
              "return s");
}
BENCHMARK(BM_ArithmeticLoop);

void BM_TableAccess(benchmark::State& state) {
    RunScript(state,
              "local n = ...\n"
              "local t, r = {}, { a = 1, b = 2 }\n"
              "for i = 1, n do t[i] = i end\n"
              "local s = 0\n"
              "for i = 1, n do s = s + t[i] r.a = r.b + i r.b = r.a - i end\n"
              "return s + r.a");
}
BENCHMARK(BM_TableAccess);

void BM_FunctionCalls(benchmark::State& state) {
    RunScript(state,
              "local n = ...\n"
              "local function add(a, b) return a + b end\n"
              "local o = { v = 0 }\n"
              "function o:bump(d) self.v = self.v + d return self.v end\n"
              "local s = 0\n"
              "for i = 1, n do s = add(s, i) o:bump(1) end\n"
              "return s + o.v");
}
BENCHMARK(BM_FunctionCalls);

// The low byte and the next byte of i, summed: with the bitwise operators, then with
// arithmetic (which both VMs run).
void BM_BitFieldsWithBitwiseOperators(benchmark::State& state) {
    RunScript(state,
              "local n = ...\n"
              "local s = 0\n"
              "for i = 1, n do s = s + (i & 255) + ((i >> 8) & 255) end\n"
              "return s");
}
BENCHMARK(BM_BitFieldsWithBitwiseOperators);

void BM_BitFieldsWithArithmetic(benchmark::State& state) {
    RunScript(state,
              "local n = ...\n"
              "local floor = math.floor\n"
              "local s = 0\n"
              "for i = 1, n do s = s + (i % 256) + (floor(i / 256) % 256) end\n"
              "return s");
}
BENCHMARK(BM_BitFieldsWithArithmetic);

}  // namespace
