// Draws a picture in shades of grey: each texel (times the vertex colour) takes its
// luminance in all three channels and keeps its alpha. The upgrade shop draws the tags of
// upgrades the player cannot afford yet through it, and the new player's popup the pictures
// other players took.
sampler2D Picture : register(s0);

float4 main(float2 uv : TEXCOORD0, float4 diffuse : COLOR0) : COLOR
{
    float4 colour = tex2D(Picture, uv) * diffuse;
    float grey = dot(colour.rgb, float3(0.299, 0.587, 0.114));
    return float4(grey, grey, grey, colour.a);
}
