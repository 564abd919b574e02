/*
 * Converts between the bytes of a binary glTF file and a BuiltModel, in both directions. Reading
 * checks the container first, lets tinygltf parse it without file access or image decoding, then
 * walks the scene's nodes from the roots down, turning each one that draws into a part with its
 * meshes and child parts. Writing walks the parts the same way, gathering all vertex and index
 * bytes in one buffer before the document is streamed out. Both directions apply the same
 * mirroring: z changes sign, triangle order is swapped, rotations negate x and y, and texture v
 * becomes 1 - v. A change to one side therefore needs the same change on the other. The first
 * error ends a read and leaves the result empty.
 */
#include "engine/render/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/render/TinyGltf.h"

namespace engine {

namespace {

// Roots are at depth 0, so depths 0 to 7 are read and a drawing node at depth 8 fails.
constexpr int MaxDepth = 8;
constexpr std::size_t MaxParts = 256;
constexpr std::size_t MaxVertices = 1u << 20; // a model's, over all its meshes
// Bounds raw vertex positions and each number of a node's own transform, not the place a vertex
// ends up in after its parents' transforms.
constexpr float MaxCoordinate = 1000.0f;

/// A .glb holds its buffers; nothing outside it is ever read.
tinygltf::FsCallbacks NoFiles() {
    tinygltf::FsCallbacks fs{};
    fs.FileExists = [](const std::string&, void*) { return false; };
    fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
    fs.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
        if (err) *err += "refers to the outside file '" + path + "'";
        return false;
    };
    fs.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "no files are written";
        return false;
    };
    return fs;
}

/// Images stay undecoded: models are coloured by their materials' factors.
bool KeepImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Reporting success lets a model that carries textures still load.
    return true;
}

// Needs a quaternion of nonzero length, as it divides by it; ReadTransform refuses near-zero
// rotations before calling.
Quaternion Unit(const Quaternion& q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Trailing newlines and spaces go, inner newlines become semicolons: "a\nb\n" turns into "a;b".
std::string OneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ';';
    return s;
}

// Builds the value from the highest byte down, so neither host byte order nor alignment matters;
// 02 00 00 00 gives 2. The caller makes sure that four bytes are there.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

/// The container's header and chunk table, checked before tinygltf sees it.
bool CheckContainer(const std::string& b, std::string& error) {
    // 20 bytes are the 12-byte header and the first chunk's 8-byte header, so the fixed reads
    // below stay inside and the loop runs at least once.
    if (b.size() < 20 || b.compare(0, 4, "glTF") != 0) return error = "not a binary glTF (.glb) file", false;
    if (Le32(b, 4) != 2) return error = "glTF container version " + std::to_string(Le32(b, 4)) + ", not 2", false;
    // An exact match refuses both truncated files and trailing bytes. It also means the size fits
    // 32 bits, which the cast in Read relies on.
    if (Le32(b, 8) != b.size())
        return error = "length " + std::to_string(Le32(b, 8)) + " in the header, " + std::to_string(b.size()) +
                       " bytes in the file", false;
    std::size_t at = 12;
    for (int chunk = 0; at < b.size(); ++chunk) {
        // `at` is below the size here, so the subtraction cannot wrap.
        if (b.size() - at < 8) return error = "chunk " + std::to_string(chunk) + " is cut off", false;
        const std::uint32_t length = Le32(b, at), type = Le32(b, at + 4);
        // Compares with the bytes left instead of adding to `at`, so a huge length cannot overflow
        // the test.
        if (length > b.size() - at - 8) return error = "chunk " + std::to_string(chunk) + " runs past the end", false;
        if (chunk == 0 && type != 0x4E4F534Au) return error = "the first chunk is not JSON", false;
        // A first chunk of 100 bytes moves `at` from 12 to 120; the loop ends when a chunk
        // finishes exactly at the end of the file.
        at += 8 + length;
    }
    return true;
}

// State of one read. It holds references, so the parsed model and the error string must outlive
// it, and one instance must serve all roots for the totals and `used` to cover the whole scene.
struct Reader {
    const tinygltf::Model& gltf;
    const std::string& name;
    std::string& error;
    // One flag per node, set when ReadNode enters it; sized on construction.
    std::vector<bool> used;
    // Running totals over the whole model, never reset between nodes or meshes.
    std::size_t parts = 0, vertices = 0;

    // Returns false in every case, so a check can report and leave in one statement.
    bool Fail(const std::string& what) { return error = what, false; }

    /// Element `i` of an accessor as `n` floats; the accessor was checked.
    template <typename T>
    const T* At(const tinygltf::Accessor& a, std::size_t i) const {
        // A stride of 0 means tightly packed. T must match the accessor's component type: for
        // float VEC3 the step is 4 * 3 = 12 bytes, so element 2 starts 24 bytes in. The pointer
        // refers into the model's own buffer.
        const auto& view = gltf.bufferViews[a.bufferView];
        const std::size_t stride = view.byteStride ? view.byteStride : sizeof(T) * tinygltf::GetNumComponentsInType(a.type);
        const auto* base = gltf.buffers[view.buffer].data.data() + view.byteOffset + a.byteOffset;
        return reinterpret_cast<const T*>(base + stride * i);
    }

    // Establishes what At takes for granted: valid view and buffer indices, a usable stride,
    // aligned offsets and enough bytes. Run it on an accessor before any At call; `components`
    // lists the types the caller can read.
    bool CheckAccessor(int index, const std::string& what, int type, std::initializer_list<int> components) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
            return Fail(what + ": no accessor " + std::to_string(index));
        const auto& a = gltf.accessors[index];
        const std::string tag = what + " (accessor " + std::to_string(index) + ")";
        if (a.type != type) return Fail(tag + ": wrong element type");
        if (std::find(components.begin(), components.end(), a.componentType) == components.end())
            return Fail(tag + ": wrong component type " + std::to_string(a.componentType));
        // At reads the base view alone and would miss the replaced elements.
        if (a.sparse.isSparse) return Fail(tag + ": sparse accessors are not read");
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= gltf.bufferViews.size())
            return Fail(tag + ": no buffer view");
        const auto& view = gltf.bufferViews[a.bufferView];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf.buffers.size())
            return Fail(tag + ": no buffer");
        const std::size_t element =
            static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(a.componentType)) *
            tinygltf::GetNumComponentsInType(a.type);
        // Same fallback as in At; the two must agree or the bounds test below would measure the
        // wrong range.
        const std::size_t stride = view.byteStride ? view.byteStride : element;
        // A stride shorter than an element would make neighbours overlap.
        if (stride < element || (view.byteStride && stride % 4 != 0)) return Fail(tag + ": bad stride");
        // At casts straight to the component type, so both offsets must be multiples of its size;
        // a float at offset 6 is refused, since 6 % 4 is 2.
        if (a.byteOffset % tinygltf::GetComponentSizeInBytes(a.componentType) != 0 ||
            view.byteOffset % tinygltf::GetComponentSizeInBytes(a.componentType) != 0)
            return Fail(tag + ": misaligned");
        // Zero must go before `count - 1` below, where it would wrap. The upper limit leaves room
        // for three indices per allowed vertex.
        if (a.count == 0 || a.count > 3 * MaxVertices) return Fail(tag + ": " + std::to_string(a.count) + " elements");
        // The last element needs its own size, not a full stride: ten float VEC3 at stride 16 take
        // 16 * 9 + 12 = 156 bytes, not 160.
        const std::size_t need = a.byteOffset + stride * (a.count - 1) + element;
        if (need > view.byteLength || view.byteOffset + view.byteLength > gltf.buffers[view.buffer].data.size())
            return Fail(tag + ": runs past its buffer");
        return true;
    }

    // Appends to `into`, which may already hold primitives of the same material. A failure can
    // leave it half filled, which does no harm because the whole read is then given up.
    bool ReadPrimitive(const tinygltf::Primitive& prim, const std::string& tag, MeshData& into) {
        // tinygltf leaves -1 when the file gives no mode, and glTF's default is triangles.
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
            return Fail(tag + ": mode " + std::to_string(prim.mode) + " is not triangles");
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return Fail(tag + ": no POSITION");
        if (!CheckAccessor(pos->second, tag + " POSITION", TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}))
            return false;
        const auto& pa = gltf.accessors[pos->second];
        const tinygltf::Accessor* na = nullptr;
        const tinygltf::Accessor* ua = nullptr;
        if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end()) {
            if (!CheckAccessor(n->second, tag + " NORMAL", TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}))
                return false;
            na = &gltf.accessors[n->second];
            // The loop below uses one index for positions, normals and texture coordinates alike.
            if (na->count != pa.count) return Fail(tag + ": NORMAL and POSITION counts differ");
        }
        if (auto u = prim.attributes.find("TEXCOORD_0"); u != prim.attributes.end()) {
            if (!CheckAccessor(u->second, tag + " TEXCOORD_0", TINYGLTF_TYPE_VEC2, {TINYGLTF_COMPONENT_TYPE_FLOAT}))
                return false;
            ua = &gltf.accessors[u->second];
            if (ua->count != pa.count) return Fail(tag + ": TEXCOORD_0 and POSITION counts differ");
        }
        // Counted before the vertices are copied, so an oversized model stops early. Primitives
        // that share an accessor count it each time.
        vertices += pa.count;
        if (vertices > MaxVertices) return Fail(tag + ": more than " + std::to_string(MaxVertices) + " vertices");
        // Where this primitive's vertices begin; its indices count from 0 and are shifted by this
        // when stored.
        const auto first = static_cast<std::uint32_t>(into.vertices.size());
        for (std::size_t i = 0; i < pa.count; ++i) {
            const float* p = At<float>(pa, i);
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(p[k]) || std::fabs(p[k]) > MaxCoordinate)
                    return Fail(tag + ": vertex " + std::to_string(i) + " lies outside ±1000 m");
            // Normals and texture coordinates start at zero; FixNormals replaces a zero normal.
            Vertex v{p[0], p[1], -p[2], 0, 0, 0, 0, 0};
            if (na) {
                const float* n = At<float>(*na, i);
                // Not checked for NaN or zero length here, as FixNormals deals with both.
                v.nx = n[0], v.ny = n[1], v.nz = -n[2];
            }
            if (ua) {
                const float* uv = At<float>(*ua, i);
                v.u = std::isfinite(uv[0]) ? uv[0] : 0.0f;
                // The v axis is flipped, so 0.25 becomes 0.75; a value that is not finite becomes
                // 0.
                v.v = std::isfinite(uv[1]) ? 1.0f - uv[1] : 0.0f;
            }
            into.vertices.push_back(v);
        }
        std::vector<std::uint32_t> tri;
        if (prim.indices >= 0) {
            if (!CheckAccessor(prim.indices, tag + " indices", TINYGLTF_TYPE_SCALAR,
                               {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}))
                return false;
            const auto& ia = gltf.accessors[prim.indices];
            for (std::size_t i = 0; i < ia.count; ++i) {
                std::uint32_t k = 0;
                // Widens each index to 32 bits; CheckAccessor let only three types through, so the
                // default case is the 32-bit one.
                switch (ia.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: k = *At<std::uint8_t>(ia, i); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: k = *At<std::uint16_t>(ia, i); break;
                default: k = *At<std::uint32_t>(ia, i); break;
                }
                // Compared with this primitive's own count, before the shift by `first`; otherwise
                // an index could reach into another primitive's vertices.
                if (k >= pa.count) return Fail(tag + ": index " + std::to_string(k) + " past its vertices");
                tri.push_back(k);
            }
        } else {
            // Without indices, every three vertices in a row form a triangle.
            for (std::uint32_t k = 0; k < pa.count; ++k) tri.push_back(k);
        }
        if (tri.size() % 3 != 0) return Fail(tag + ": " + std::to_string(tri.size()) + " indices are not triangles");
        // Mirroring z turns the triangles around.
        for (std::size_t t = 0; t < tri.size(); t += 3)
            into.indices.insert(into.indices.end(), {first + tri[t], first + tri[t + 2], first + tri[t + 1]});
        // Must follow the index insertion, since the face normals are computed from the stored
        // triangles.
        FixNormals(into, first, !na);
        return true;
    }

    /// Missing or unusable normals come from the faces around each vertex.
    static void FixNormals(MeshData& m, std::uint32_t first, bool all) {
        // One sum per vertex of the new primitive, indexed from `first`.
        std::vector<Vector3> acc(m.vertices.size() - first, Vector3::zero());
        auto pos = [&](std::uint32_t i) { return Vector3(m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz); };
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // Skips triangles of earlier primitives. Testing one corner is enough, because the
            // three corners of a triangle come from the same primitive.
            if (a < first) continue;
            // The cross product is left at its full length, twice the face's area, so larger faces
            // weigh more in the sum.
            const Vector3 n = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
            for (auto i : {a, b, c}) acc[i - first] = acc[i - first] + n;
        }
        for (std::size_t i = 0; i < acc.size(); ++i) {
            Vertex& v = m.vertices[first + i];
            Vector3 n(v.nx, v.ny, v.nz);
            const float len = n.magnitude();
            const float faces = acc[i].magnitude(); // tiny faces give tiny sums: divided here, not by normalized()
            // A usable normal is only brought to length 1: (0, 0, 2) becomes (0, 0, 1). Otherwise
            // the face sum is used, and up when that is missing too, as for a vertex no triangle
            // uses.
            if (!all && std::isfinite(len) && len > 1e-6f) n = n / len;
            else n = std::isfinite(faces) && faces > 1e-20f ? acc[i] / faces : Vector3::up();
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
        }
    }

    // A colon joins the steps of the mesh names built in ReadNode, so a node name must not contain
    // one.
    static bool ValidName(const std::string& n) { return !n.empty() && n.find_first_of("/[]:") == std::string::npos; }

    // Fills the part's position, rotation and scale, mirrored in z. Whatever the node leaves out
    // keeps the value the part already has.
    bool ReadTransform(const tinygltf::Node& node, const std::string& tag, BuiltModel::Part& part) {
        // Also applies the ±1000 limit to every number; an absent, empty list passes.
        auto finite = [](const std::vector<double>& v) {
            for (double d : v)
                if (!std::isfinite(d) || std::fabs(d) > MaxCoordinate) return false;
            return true;
        };
        // A matrix takes precedence: translation, rotation and scale are then not looked at.
        if (!node.matrix.empty()) {
            if (node.matrix.size() != 16 || !finite(node.matrix)) return Fail(tag + ": bad matrix");
            const auto& m = node.matrix; // column-major
            Vector3 c[3];
            // Column i starts at m[4 * i]; its fourth number is not used.
            for (int i = 0; i < 3; ++i) c[i] = Vector3(float(m[i * 4]), float(m[i * 4 + 1]), float(m[i * 4 + 2]));
            // The length of each column is the scale along that axis.
            Vector3 s(c[0].magnitude(), c[1].magnitude(), c[2].magnitude());
            if (s.x < 1e-6f || s.y < 1e-6f || s.z < 1e-6f) return Fail(tag + ": matrix scales to nothing");
            // A negative determinant means a reflection, which no quaternion can hold, so it moves
            // into the x scale. For diag(1, 1, -2) the scale becomes (-1, 1, 2) and the rest is a
            // half turn about y.
            if (Vector3::Dot(Vector3::Cross(c[0], c[1]), c[2]) < 0) s.x = -s.x;
            for (int i = 0; i < 3; ++i) c[i] = c[i] / (i == 0 ? s.x : i == 1 ? s.y : s.z);
            // Rotation matrix R (columns c) to quaternion.
            const float r00 = c[0].x, r11 = c[1].y, r22 = c[2].z;
            float x, y, z, w;
            const float tr = r00 + r11 + r22;
            // The four cases pick a component that is well away from zero, because the others are
            // divided by it. Identity has trace 3, so k = 4, w = 1 and x, y, z are 0.
            if (tr > 0) {
                const float k = std::sqrt(tr + 1.0f) * 2.0f;
                w = 0.25f * k, x = (c[1].z - c[2].y) / k, y = (c[2].x - c[0].z) / k, z = (c[0].y - c[1].x) / k;
            } else if (r00 > r11 && r00 > r22) {
                // Reached by large turns: a half turn about x has r00 = 1 and r11 = r22 = -1, so k
                // = 4, x = 1 and w = 0.
                const float k = std::sqrt(1.0f + r00 - r11 - r22) * 2.0f;
                w = (c[1].z - c[2].y) / k, x = 0.25f * k, y = (c[1].x + c[0].y) / k, z = (c[2].x + c[0].z) / k;
            } else if (r11 > r22) {
                const float k = std::sqrt(1.0f + r11 - r00 - r22) * 2.0f;
                w = (c[2].x - c[0].z) / k, x = (c[1].x + c[0].y) / k, y = 0.25f * k, z = (c[2].y + c[1].z) / k;
            } else {
                const float k = std::sqrt(1.0f + r22 - r00 - r11) * 2.0f;
                w = (c[0].y - c[1].x) / k, x = (c[2].x + c[0].z) / k, y = (c[2].y + c[1].z) / k, z = 0.25f * k;
            }
            part.position = Vector3(float(m[12]), float(m[13]), -float(m[14]));
            // Under the z mirror a turn about x or y reverses, while one about z stays.
            const Quaternion q(-x, -y, z, w);
            // A single NaN or infinite component makes the sum not finite, so one test covers all
            // four.
            if (!std::isfinite(q.x + q.y + q.z + q.w)) return Fail(tag + ": matrix has no rotation");
            part.rotation = Unit(q);
            // Scale needs no mirroring, as it acts along each axis separately.
            part.scale = s;
            return true;
        }
        if (!finite(node.translation) || !finite(node.rotation) || !finite(node.scale))
            return Fail(tag + ": transform is not finite");
        if (node.translation.size() == 3)
            part.position = Vector3(float(node.translation[0]), float(node.translation[1]), -float(node.translation[2]));
        if (node.rotation.size() == 4) {
            const Quaternion q(-float(node.rotation[0]), -float(node.rotation[1]), float(node.rotation[2]),
                               float(node.rotation[3]));
            // Unit divides by this length, so a near-zero quaternion is refused first.
            if (std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) < 1e-6f) return Fail(tag + ": zero rotation");
            part.rotation = Unit(q);
        }
        if (node.scale.size() == 3)
            part.scale = Vector3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
        return true;
    }

    /// Whether a node or one below it draws anything (cameras and lights do
    /// not); each node is looked at once, and a loop counts as drawing, so
    /// that ReadNode meets it and says so.
    std::vector<char> draws; ///< 0 not yet, 1 being looked at, 2 no, 3 yes
    bool Draws(int index, int depth) {
        // Bad indices and excessive depth count as drawing too, so that ReadNode reaches them and
        // reports the error.
        if (depth > MaxDepth || index < 0 || static_cast<std::size_t>(index) >= gltf.nodes.size()) return true;
        // Sized once, on first use; the reference below stays valid through the recursion because
        // the vector does not grow again.
        if (draws.empty()) draws.assign(gltf.nodes.size(), 0);
        char& state = draws[index];
        if (state == 1) return true;
        if (state) return state == 3;
        state = 1;
        bool any = gltf.nodes[index].mesh >= 0;
        // The call comes before `any`, so each child is visited even when the answer is already
        // yes.
        for (int child : gltf.nodes[index].children) any = Draws(child, depth + 1) || any;
        draws[index] = any ? 3 : 2;
        return any;
    }

    // Reads a node and its subtree depth first, adding at most one part to `siblings`. The part is
    // moved in only when complete, so a failure adds nothing there.
    bool ReadNode(int index, const std::string& prefix, int depth, std::vector<BuiltModel::Part>& siblings) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.nodes.size())
            return Fail("no node " + std::to_string(index));
        const auto& node = gltf.nodes[index];
        const std::string tag = "node " + std::to_string(index) + " '" + node.name + "'";
        if (depth >= MaxDepth) return Fail(tag + ": nested deeper than " + std::to_string(MaxDepth));
        // Refuses a node with two parents and also ends loops. The flag is set before the Draws
        // test, so nodes that draw nothing are covered as well.
        if (used[index]) return Fail(tag + ": used twice");
        used[index] = true;
        // The whole subtree is left out, without a name check and without counting towards the
        // part limit.
        if (!Draws(index, depth)) return true;
        if (!ValidName(node.name)) return Fail(tag + ": a part needs a name without / [ ] :");
        for (const auto& s : siblings)
            if (s.name == node.name) return Fail(tag + ": a sibling has the same name");
        // The 256th part still passes; the 257th fails.
        if (++parts > MaxParts) return Fail("more than " + std::to_string(MaxParts) + " parts");
        BuiltModel::Part part;
        part.name = node.name;
        if (!ReadTransform(node, tag, part)) return false;
        // Grows with each level: model "car", node "body" and child "wheel" give "car:body:wheel",
        // to which the material name is added for the mesh.
        const std::string path = prefix + ":" + node.name;
        if (node.mesh >= 0) {
            if (static_cast<std::size_t>(node.mesh) >= gltf.meshes.size()) return Fail(tag + ": no mesh " + std::to_string(node.mesh));
            const auto& mesh = gltf.meshes[node.mesh];
            // Runs parallel to part.meshes: entry i gathers the geometry for slot i.
            std::vector<MeshData> merged;
            for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
                const auto& prim = mesh.primitives[p];
                std::string material = "default";
                Color color = Color::white();
                if (prim.material >= 0) {
                    if (static_cast<std::size_t>(prim.material) >= gltf.materials.size())
                        return Fail(tag + ": no material " + std::to_string(prim.material));
                    const auto& mat = gltf.materials[prim.material];
                    // An unnamed material is called after its index, such as "material2".
                    material = mat.name.empty() ? "material" + std::to_string(prim.material) : mat.name;
                    if (material.find(':') != std::string::npos) return Fail(tag + ": material name '" + material + "' has a ':'");
                    const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
                    if (f.size() == 4) color = Color(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
                    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) || !std::isfinite(color.a))
                        return Fail(tag + ": material '" + material + "' colour is not finite");
                }
                // Primitives of this node with the same material name share one mesh. The match is
                // by name alone, and the slot keeps the colour of its first primitive.
                std::size_t slot = 0;
                while (slot < part.meshes.size() && part.meshes[slot].material != material) ++slot;
                if (slot == part.meshes.size()) {
                    // The mesh pointer stays null until all primitives are read, since the
                    // finished Mesh is const.
                    part.meshes.push_back({material, color, nullptr});
                    merged.emplace_back();
                }
                if (!ReadPrimitive(prim, tag + " primitive " + std::to_string(p), merged[slot])) return false;
            }
            for (std::size_t i = 0; i < merged.size(); ++i)
                part.meshes[i].mesh = std::make_shared<const Mesh>(path + ":" + part.meshes[i].material, std::move(merged[i]));
        }
        for (int child : node.children)
            if (!ReadNode(child, path, depth + 1, part.parts)) return false;
        // Reached when the node has a mesh without primitives and no child that draws.
        if (part.meshes.empty() && part.parts.empty()) return Fail(tag + ": its mesh has no primitives");
        siblings.push_back(std::move(part));
        return true;
    }
};

} // namespace

// `out` is cleared at once and filled only on success, so a failed read never leaves a partial
// model. `name` becomes the first step of each mesh name.
bool GltfModel::Read(const std::string& bytes, const std::string& name, BuiltModel& out, std::string& error) {
    out = {};
    if (!CheckContainer(bytes, error)) return false;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(NoFiles());
    loader.SetImageLoader(&KeepImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    bool ok = false;
    // Parser exceptions are turned into the same error text as ordinary failures.
    try {
        ok = loader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) return error = OneLine(err.empty() ? std::string("cannot be read") : err), false;
    if (gltf.scenes.empty()) return error = "no scene", false;
    // A negative default means the file names none, so the first scene is taken.
    const std::size_t scene = gltf.defaultScene >= 0 ? static_cast<std::size_t>(gltf.defaultScene) : 0;
    if (scene >= gltf.scenes.size()) return error = "no scene " + std::to_string(scene), false;
    Reader reader{gltf, name, error, std::vector<bool>(gltf.nodes.size())};
    BuiltModel model;
    for (int node : gltf.scenes[scene].nodes)
        if (!reader.ReadNode(node, name, 0, model.parts)) return false;
    // The scene may hold nothing but nodes that draw nothing, such as cameras.
    if (model.parts.empty()) return error = "no node of the scene has a mesh", false;
    out = std::move(model);
    return true;
}

namespace {

// Gathers the document in `gltf` and the raw bytes in `bin`, which belongs to the caller and must
// outlive the nodes' writing. View, Accessor, Material and Node return the index by which other
// elements refer to the entry.
struct Writer {
    tinygltf::Model gltf;
    std::vector<unsigned char>& bin;

    explicit Writer(std::vector<unsigned char>& b) : bin(b) {}

    int View(const void* data, std::size_t size, int target) {
        tinygltf::BufferView view;
        view.buffer = 0;
        // A multiple of 4, because the padding below follows each view; ten bytes would be filled
        // up to twelve. The recorded length leaves the padding out.
        view.byteOffset = bin.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), p, p + size);
        while (bin.size() % 4) bin.push_back(0);
        gltf.bufferViews.push_back(view);
        return static_cast<int>(gltf.bufferViews.size() - 1);
    }

    // The accessor starts at its view's first byte, so each one gets a view of its own.
    int Accessor(int view, int componentType, int type, std::size_t count) {
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        gltf.accessors.push_back(a);
        return static_cast<int>(gltf.accessors.size() - 1);
    }

    // Reuses an entry with the same name and colour, so parts can share materials; the same name
    // with another colour gets a new entry.
    int Material(const BuiltModel::PartMesh& m) {
        for (std::size_t i = 0; i < gltf.materials.size(); ++i) {
            const auto& g = gltf.materials[i];
            const auto& f = g.pbrMetallicRoughness.baseColorFactor;
            // Floats convert to double exactly, so comparing with == finds equal colours. The four
            // factors exist because entries are added only below.
            if (g.name == m.material && f[0] == m.color.r && f[1] == m.color.g && f[2] == m.color.b && f[3] == m.color.a)
                return static_cast<int>(i);
        }
        tinygltf::Material g;
        g.name = m.material;
        g.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
        // glTF's default is 1, which would make the colours look metallic in other viewers.
        g.pbrMetallicRoughness.metallicFactor = 0.0;
        gltf.materials.push_back(g);
        return static_cast<int>(gltf.materials.size() - 1);
    }

    // Undoes the reader's mirroring and appends one primitive to `mesh`, with separate views for
    // positions, normals, texture coordinates and indices.
    int Primitive(const BuiltModel::PartMesh& m, tinygltf::Mesh& mesh) {
        const MeshData& d = m.mesh->data();
        std::vector<float> pos, nrm, uv;
        // Start far beyond any expected position, so the first vertex replaces both; glTF requires
        // these bounds for POSITION.
        std::vector<double> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
        for (const Vertex& v : d.vertices) {
            pos.insert(pos.end(), {v.px, v.py, -v.pz});
            nrm.insert(nrm.end(), {v.nx, v.ny, -v.nz});
            uv.insert(uv.end(), {v.u, 1.0f - v.v});
            for (int k = 0; k < 3; ++k) {
                // Taken from the three floats just appended, so the bounds match the mirrored
                // positions as stored.
                lo[k] = std::min(lo[k], double(pos[pos.size() - 3 + k]));
                hi[k] = std::max(hi[k], double(pos[pos.size() - 3 + k]));
            }
        }
        std::vector<std::uint32_t> idx;
        // The same swap as in reading: (0, 1, 2) becomes (0, 2, 1), and a second swap restores it.
        // Leftover indices that do not fill a triangle are dropped.
        for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3)
            idx.insert(idx.end(), {d.indices[t], d.indices[t + 2], d.indices[t + 1]});
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        const std::size_t n = d.vertices.size();
        prim.attributes["POSITION"] = Accessor(View(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                               TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        // back() is the POSITION accessor only until the next Accessor call, so the bounds must be
        // set here.
        gltf.accessors.back().minValues = lo;
        gltf.accessors.back().maxValues = hi;
        prim.attributes["NORMAL"] = Accessor(View(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        prim.attributes["TEXCOORD_0"] = Accessor(View(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
        prim.indices = Accessor(View(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());
        prim.material = Material(m);
        mesh.primitives.push_back(prim);
        return 0;
    }

    // Writes the children before the node itself, so a parent comes after them: two leaf children
    // take 0 and 1, their parent 2.
    int Node(const BuiltModel::Part& part) {
        tinygltf::Node node;
        node.name = part.name;
        node.translation = {part.position.x, part.position.y, -part.position.z};
        node.rotation = {-part.rotation.x, -part.rotation.y, part.rotation.z, part.rotation.w};
        node.scale = {part.scale.x, part.scale.y, part.scale.z};
        if (!part.meshes.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = part.name;
            // The part's meshes become the primitives of a single glTF mesh, one per material
            // slot.
            for (const auto& m : part.meshes) Primitive(m, mesh);
            gltf.meshes.push_back(mesh);
            node.mesh = static_cast<int>(gltf.meshes.size() - 1);
        }
        for (const auto& child : part.parts) node.children.push_back(Node(child));
        gltf.nodes.push_back(node);
        return static_cast<int>(gltf.nodes.size() - 1);
    }
};

} // namespace

// Returns the complete .glb as a byte string, with the model's top-level parts as the roots of one
// scene.
std::string GltfModel::Write(const BuiltModel& model) {
    std::vector<unsigned char> bin;
    Writer w(bin);
    w.gltf.asset.version = "2.0";
    w.gltf.asset.generator = "Playhouse model export";
    tinygltf::Scene scene;
    // Must run before `bin` is moved into the buffer below, as each node appends its geometry
    // there.
    for (const auto& part : model.parts) scene.nodes.push_back(w.Node(part));
    w.gltf.scenes.push_back(scene);
    w.gltf.defaultScene = 0;
    tinygltf::Buffer buffer;
    buffer.data = std::move(bin);
    // The only buffer, hence index 0, which View writes into each view.
    w.gltf.buffers.push_back(std::move(buffer));
    std::ostringstream out;
    // The flags ask for compact JSON and the binary container, so the buffer travels inside the
    // output.
    tinygltf::TinyGLTF().WriteGltfSceneToStream(&w.gltf, out, false, true);
    return out.str();
}

} // namespace engine
