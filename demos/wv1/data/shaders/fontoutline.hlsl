// The outline pass of the fonts: the glyph's coverage (alpha of the glyph cache, the
// stroked border included) widened by one texel in every direction, in the outline colour.
// The fill pass draws over it.
sampler2D Glyphs : register(s0);
float2 texel_size;
float4 outline_color = float4(0, 0, 0, 1);
float4 fill_color = float4(1, 1, 1, 1);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float coverage = tex2D(Glyphs, uv).a;
    coverage = max(coverage, tex2D(Glyphs, uv + float2(texel_size.x, 0)).a);
    coverage = max(coverage, tex2D(Glyphs, uv - float2(texel_size.x, 0)).a);
    coverage = max(coverage, tex2D(Glyphs, uv + float2(0, texel_size.y)).a);
    coverage = max(coverage, tex2D(Glyphs, uv - float2(0, texel_size.y)).a);
    coverage = max(coverage, tex2D(Glyphs, uv + texel_size).a);
    coverage = max(coverage, tex2D(Glyphs, uv - texel_size).a);
    coverage = max(coverage, tex2D(Glyphs, uv + float2(texel_size.x, -texel_size.y)).a);
    coverage = max(coverage, tex2D(Glyphs, uv + float2(-texel_size.x, texel_size.y)).a);
    return float4(outline_color.rgb, outline_color.a * coverage * diffuse.a);
}
