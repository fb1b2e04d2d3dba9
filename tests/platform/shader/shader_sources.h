#pragma once
// Pixel shaders of the kinds the fonts and screen effects use.

namespace shadertest {

// A texture sample times a colour constant and the vertex colour.
inline constexpr const char* kTintShader = R"(sampler2D Image : register(s0);
float4 fill_color = float4(1, 1, 1, 1);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    return tex2D(Image, uv) * fill_color * diffuse;
}
)";

// A glyph's outline: where the glyph is not but a neighbour one texel away is.
inline constexpr const char* kOutlineShader = R"(sampler2D Glyphs : register(s0);
float2 texel_size;
float4 outline_color = float4(0, 0, 0, 1);
float4 fill_color = float4(1, 1, 1, 1);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float centre = tex2D(Glyphs, uv).a;
    float around = 0;
    around = max(around, tex2D(Glyphs, uv + float2(texel_size.x, 0)).a);
    around = max(around, tex2D(Glyphs, uv - float2(texel_size.x, 0)).a);
    around = max(around, tex2D(Glyphs, uv + float2(0, texel_size.y)).a);
    around = max(around, tex2D(Glyphs, uv - float2(0, texel_size.y)).a);
    float4 outline = float4(outline_color.rgb, outline_color.a * around);
    return lerp(outline, fill_color, centre) * diffuse;
}
)";

// The scene in shades of grey, `amount` of the way.
inline constexpr const char* kGreyscaleShader = R"(sampler2D Scene : register(s0);
float amount = 1.0;

float4 main(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(Scene, uv);
    float grey = dot(c.rgb, float3(0.299, 0.587, 0.114));
    return float4(lerp(c.rgb, grey.xxx, amount), c.a);
}
)";

}  // namespace shadertest
