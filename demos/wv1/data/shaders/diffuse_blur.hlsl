// A soft outline around a picture: the picture's coverage (alpha) blurred over a ring of
// samples outline_size texels out and half as far, in the outline colour. alpha_mul lifts
// the blurred coverage so the outline stays solid next to the picture and thins out
// further away; the vertex colour's alpha fades the whole outline. The picture itself is
// drawn over it afterwards. The trophy room outlines the achievements won since the last
// visit with it.
sampler2D Picture : register(s0);
float2 texel_size;
float outline_size = 2;
float4 outline_color = float4(0.85, 1, 0.85, 1);
float alpha_mul = 4;

static const float2 kDirections[8] = {
    float2(1, 0), float2(-1, 0), float2(0, 1), float2(0, -1),
    float2(0.7071, 0.7071), float2(-0.7071, 0.7071), float2(0.7071, -0.7071), float2(-0.7071, -0.7071)
};

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float coverage = tex2D(Picture, uv).a;
    for (int i = 0; i < 8; ++i) {
        float2 step = kDirections[i] * texel_size * outline_size;
        coverage += tex2D(Picture, uv + step).a;
        coverage += tex2D(Picture, uv + step * 0.5).a;
    }
    coverage /= 17.0;
    return float4(outline_color.rgb, outline_color.a * saturate(coverage * alpha_mul) * diffuse.a);
}
