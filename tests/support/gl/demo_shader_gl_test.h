#pragma once
// dx9test::DemoShaderGlTest: the offscreen device working in the demo's data folder, for the
// tests that load the demo's shader packages. A suite that uses it defines WV_DEMO_DATA_DIR.

#include "tests/support/gl/data_folder_gl_test.h"

namespace dx9test {

class DemoShaderGlTest : public DataFolderGlTest {
protected:
    DemoShaderGlTest() : DataFolderGlTest(WV_DEMO_DATA_DIR) {}
};

}  // namespace dx9test
