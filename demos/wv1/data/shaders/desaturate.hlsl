// Grey pictures: the picture as it is drawn (its texel times the vertex colour) with its
// colour replaced by its luminance (0.299 red, 0.587 green, 0.114 blue) and its alpha kept.
// The upgrade shop's tags of upgrades the player cannot afford draw through it.
sampler2D Picture : register(s0);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float4 colour = tex2D(Picture, uv) * diffuse;
    float grey = dot(colour.rgb, float3(0.299, 0.587, 0.114));
    return float4(grey, grey, grey, colour.a);
}
