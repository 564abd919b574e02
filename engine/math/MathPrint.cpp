/*
 * Formats the math types as parenthesised, comma-separated lists for streams. Each operator hands
 * its components and a type prefix to one helper, which builds the text in a private stream first.
 */
#include "engine/math/MathPrint.h"

#include <initializer_list>
#include <ostream>
#include <sstream>

namespace engine {

namespace {

void Write(std::ostream& os, const char* prefix, std::initializer_list<float> values) {
    std::ostringstream s;  // keep the caller's stream flags untouched
    // Seven significant digits, so 0.1f prints as 0.1.
    s.precision(7);
    s << prefix << '(';
    bool first = true;
    for (float v : values) {
        if (!first) s << ", ";
        s << v;
        first = false;
    }
    s << ')';
    // Inserting one finished string makes a width set by the caller apply to the whole text, not
    // to its first piece.
    os << s.str();
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    Write(os, "", {v.x, v.y});
    return os;
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    Write(os, "", {v.x, v.y, v.z});
    return os;
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    Write(os, "", {v.x, v.y, v.z, v.w});
    return os;
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    Write(os, "Q", {q.x, q.y, q.z, q.w});
    return os;
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    Write(os, "RGBA", {c.r, c.g, c.b, c.a});
    return os;
}

}  // namespace engine
