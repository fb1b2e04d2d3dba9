// The fill pass of the fonts. The glyph cache holds the coverage in alpha and the fill
// (the glyph without its border) in blue: the border shows in the outline colour, the
// glyph in the fill colour, blended by the fill.
sampler2D Glyphs : register(s0);
float4 outline_color = float4(0, 0, 0, 1);
float4 fill_color = float4(1, 1, 1, 1);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float4 texel = tex2D(Glyphs, uv);
    float4 colour = lerp(outline_color, fill_color, texel.b);
    return float4(colour.rgb, colour.a * texel.a) * diffuse;
}
