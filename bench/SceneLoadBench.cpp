// Parse and build a 2,000-object scene from JSON text into a fresh world.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/BenchHarness.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::Json;

// Holds one field of each of four kinds the loader has to convert: float, int, vector and an
// object reference written as a path. Count later checks that Target was resolved.
class BenchMover : public engine::Component {
public:
    // These names must match the keys MakeObject writes under "fields" for this component; the
    // same holds for the two components below.
    static void Fields(engine::FieldTable<BenchMover>& t) {
        t.Field("Speed", &BenchMover::Speed);
        t.Field("Lane", &BenchMover::Lane);
        t.Field("Offset", &BenchMover::Offset);
        t.Field("Target", &BenchMover::Target);
    }
    float Speed = 1.0f;
    int Lane = 0;
    engine::Vector3 Offset;
    engine::Ref<engine::GameObject> Target;
};

class BenchLabel : public engine::Component {
public:
    static void Fields(engine::FieldTable<BenchLabel>& t) {
        t.Field("Text", &BenchLabel::Text);
        t.Field("Priority", &BenchLabel::Priority);
        t.Field("Size", &BenchLabel::Size);
    }
    std::string Text;
    int Priority = 0;
    float Size = 1.0f;
};

// Partner refers to a component, although the text gives only the path of an object. The path
// generator names objects of this scene, and MakeObject gives each of them a BenchMover, so there
// is one to find.
class BenchLink : public engine::Component {
public:
    static void Fields(engine::FieldTable<BenchLink>& t) {
        t.Field("Partner", &BenchLink::Partner);
        t.Field("Anchor", &BenchLink::Anchor);
        t.Field("Tag", &BenchLink::Tag);
        t.Field("Weight", &BenchLink::Weight);
    }
    engine::Ref<BenchMover> Partner;
    engine::Vector3 Anchor;
    std::string Tag;
    float Weight = 0.0f;
};

constexpr int Groups = 100;
constexpr int ChildrenPerGroup = 19; // with its group root: 20 objects a group, 2,000 in all
constexpr int Objects = Groups * (1 + ChildrenPerGroup);
// Must equal the number of entries in MakeObject's component list: main expects 2,000 * 3 = 6,000
// components and stops on another total.
constexpr int ComponentsPerObject = 3;
constexpr int WarmUps = 3;
constexpr int Runs = 30;

// Fixed-seed generator so every run loads the same file.
struct Lcg {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // The state wraps modulo 2^64 by unsigned arithmetic. The shift keeps the top 31 bits, because
    // the low bits of such a generator repeat with short periods.
    std::uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // n must be above zero. Next() stays below 2^31, so the result fits an int and runs from 0 to
    // n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    // Two decimals, the way hand-edited and tool-written scene files look.
    double Decimal(int below) { return static_cast<double>(Next() % static_cast<std::uint32_t>(below * 100)) / 100.0; }
};

// Names an object that MakeSceneText really creates, which is why main can demand zero unresolved
// references. The path may point to the object that holds it or to one further on in the text. A
// draw of 19 for c gives just "Group7", a draw of 4 gives "Group7/Obj4".
std::string RandomPath(Lcg& rng) {
    const int g = rng.Below(Groups);
    const int c = rng.Below(ChildrenPerGroup + 1);
    std::string path = "Group" + std::to_string(g);
    if (c < ChildrenPerGroup) path += "/Obj" + std::to_string(c); // otherwise the group root itself
    return path;
}

// The elements of a braced list are evaluated left to right, so the three draws keep a fixed order
// and the text stays the same from run to run.
Json Vec(Lcg& rng, int below) {
    return Json::array({rng.Decimal(below), rng.Decimal(below), rng.Decimal(below)});
}

// Child names repeat from group to group, so only the path with its group prefix is unique; serial
// is what tells the label texts apart.
Json MakeObject(Lcg& rng, const std::string& name, int serial) {
    Json o;
    o["name"] = name;
    o["position"] = Vec(rng, 10);
    o["rotation"] = Json::array({0, rng.Below(360), 0});
    o["scale"] = Json::array({1, 1, 1});
    // The type strings must be the names main registers.
    o["components"] = Json::array({
        {{"type", "BenchMover"},
         {"fields",
          {{"Speed", rng.Decimal(5)}, {"Lane", rng.Below(8)}, {"Offset", Vec(rng, 1)}, {"Target", RandomPath(rng)}}}},
        {{"type", "BenchLabel"},
         {"fields", {{"Text", "Item " + std::to_string(serial)}, {"Priority", rng.Below(100)}, {"Size", rng.Decimal(2)}}}},
        {{"type", "BenchLink"},
         {"fields",
          {{"Partner", RandomPath(rng)}, {"Anchor", Vec(rng, 2)}, {"Tag", "tag" + std::to_string(rng.Below(16))},
           {"Weight", rng.Decimal(1)}}}},
    });
    return o;
}

// Serials run on through the whole scene, a root before its children: the root of group 3 gets 3 *
// 20 = 60 and its Obj0 gets 61.
std::string MakeSceneText() {
    Lcg rng;
    Json objects = Json::array();
    int serial = 0;
    for (int g = 0; g < Groups; ++g) {
        Json group = MakeObject(rng, "Group" + std::to_string(g), serial++);
        Json children = Json::array();
        for (int c = 0; c < ChildrenPerGroup; ++c)
            children.push_back(MakeObject(rng, "Obj" + std::to_string(c), serial++));
        group["children"] = std::move(children);
        objects.push_back(std::move(group));
    }
    return Json{{"objects", std::move(objects)}}.dump();
}

struct Counts {
    std::size_t objects = 0, components = 0, unresolved = 0;
};

// An unresolved reference is one that tests false after loading. Labels hold no references, so
// they add only to the component total.
Counts Count(engine::World& world) {
    Counts n;
    n.objects = world.objectCount();
    for (auto* m : world.FindObjectsOfType<BenchMover>()) n.unresolved += m->Target ? 0 : 1;
    for (auto* l : world.FindObjectsOfType<BenchLink>()) n.unresolved += l->Partner ? 0 : 1;
    n.components = world.FindObjectsOfType<BenchMover>().size() + world.FindObjectsOfType<BenchLabel>().size() +
                   world.FindObjectsOfType<BenchLink>().size();
    return n;
}

} // namespace

int main() {
    // Registration has to come before the first load, since the scene text names its components by
    // these strings.
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<BenchMover>("BenchMover");
    engine::ComponentRegistry::Register<BenchLabel>("BenchLabel");
    engine::ComponentRegistry::Register<BenchLink>("BenchLink");

    const std::string text = MakeSceneText();
    bench::Samples total, parse, load;
    Counts counts;
    for (int i = 0; i < WarmUps + Runs; ++i) {
        // A new world for each run keeps the object count from adding up. World and document are
        // both destroyed at the end of the iteration, after the last clock reading, so tearing
        // them down is not timed.
        engine::World world;
        engine::Scene* scene = world.CreateScene("Bench");
        Json doc;
        bool ok = false;
        const double t0 = bench::NowUs();
        doc = Json::parse(text);
        const double t1 = bench::NowUs();
        ok = engine::SceneLoader::LoadInto(scene, doc, "bench_scene.json");
        const double t2 = bench::NowUs();
        if (!ok) {
            std::fprintf(stderr, "scene load failed\n");
            return 1;
        }
        // One check is enough, as each run loads the same text. It falls in a warm-up run and
        // after the last clock reading, so it does not touch the samples.
        if (i == 0) {
            counts = Count(world);
            if (counts.objects != static_cast<std::size_t>(Objects) ||
                counts.components != static_cast<std::size_t>(Objects * ComponentsPerObject) || counts.unresolved) {
                std::fprintf(stderr, "unexpected scene: %zu objects, %zu components, %zu unresolved references\n",
                             counts.objects, counts.components, counts.unresolved);
                return 1;
            }
        }
        // Runs 0 to 2 are dropped and runs 3 to 32 recorded, which leaves 30 samples.
        if (i < WarmUps) continue;
        total.Add(t2 - t0);
        parse.Add(t1 - t0);
        load.Add(t2 - t1);
    }

    bench::PrintResult("scene_load", Objects, total.Stats(),
                       bench::Extras()
                           .Add("parse_median_us", parse.Stats().median)
                           .Add("load_median_us", load.Stats().median)
                           .Add("load_p90_us", load.Stats().p90)
                           .Add("objects", counts.objects)
                           .Add("components", counts.components)
                           .Add("text_bytes", text.size())
                           .Add("target_us", 20000));
    return 0;
}
