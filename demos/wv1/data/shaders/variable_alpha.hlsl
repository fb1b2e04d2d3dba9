// Fades a picture: the picture as it is drawn (its texel times the vertex colour) with its
// alpha multiplied by alpha_mul, so that 1 leaves it as it is and 0 makes it vanish. The
// level-event popup's banner fades out through it.
sampler2D Picture : register(s0);
float alpha_mul = 1;

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float4 colour = tex2D(Picture, uv) * diffuse;
    return float4(colour.rgb, colour.a * alpha_mul);
}
