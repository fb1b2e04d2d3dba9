#pragma once
// The float vectors the whole system computes with. Vec4 also carries colours: x red,
// y green, z blue, w alpha, each nominally 0 to 1. Plain values: arrays of Vec2 are passed
// as contiguous x, y pairs (polygons, quad corners).

namespace math {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    Vec2& Zero() {
        x = y = 0.0f;
        return *this;
    }
    void Clear() { x = y = 0.0f; }

    Vec2& operator+=(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Multiplies by the float 1/s (the free operator/ divides instead; results may differ
    // in the last bit).
    Vec2& operator/=(float s) { return *this *= 1.0f / s; }

    Vec2 Negate() const { return {-x, -y}; }
    static float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    float Length() const;
    // Unit length; a zero vector stays zero.
    Vec2& Normalize();
    // Turns the vector by the angle in degrees. On the screen (y down) a positive angle
    // turns clockwise, so up becomes right at 90: the opposite sense of headings.
    Vec2& Rotate(float degrees);
};

inline Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(const Vec2& v, float s) { return {v.x * s, v.y * s}; }
inline Vec2 operator*(float s, const Vec2& v) { return {v.x * s, v.y * s}; }
inline Vec2 operator/(const Vec2& v, float s) { return {v.x / s, v.y / s}; }

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    void Assign(const Vec3& v) { *this = v; }
    // Unit length; a zero vector stays zero.
    Vec3& Normalize();
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
    Vec4& Zero() {
        x = y = z = w = 0.0f;
        return *this;
    }
    void Assign(const Vec4& v) { *this = v; }
    // this = a - b
    void Subtract(const Vec4& a, const Vec4& b) { Set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    // this = v * s
    void Scale(const Vec4& v, float s) { Set(v.x * s, v.y * s, v.z * s, v.w * s); }
    Vec4& operator+=(const Vec4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
};

}  // namespace math
