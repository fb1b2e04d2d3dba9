#pragma once
// Initial values of global constants, read from preprocessed HLSL. The compiler front end
// drops them, so they are found here: declarations at file scope of the form
//   [uniform | extern | row_major | column_major] type name[n] [: register(cN)] = value;
// where a value is a number, true or false, a type constructor such as float4(...) or a
// braced list, nested as deep as needed. Anything else (expressions, calls, annotations)
// gives no values. Internal to the shader compiler.

#include <string>
#include <string_view>
#include <vector>

namespace shc::detail {

struct SourceDefault {
    std::string name;
    std::vector<float> values;  // empty when the initializer is not plain numbers
};

std::vector<SourceDefault> ScanDefaults(std::string_view preprocessed);

}  // namespace shc::detail
