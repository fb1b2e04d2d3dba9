// The solid-colour pass of glow outlines: every pixel of the picture takes one colour and
// keeps the picture's coverage (its alpha times the vertex alpha), so the figure drawn
// around itself leaves a rim of that colour.
sampler2D Picture : register(s0);
float4 solid_color = float4(1, 1, 1, 1);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float4 texel = tex2D(Picture, uv);
    return float4(solid_color.rgb, solid_color.a * texel.a * diffuse.a);
}
