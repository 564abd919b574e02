/*
 * Feeds JSON documents to ModelRecipe::Parse and looks at what comes back: a tree of parts, or an
 * error text. One good document is read field by field; a table of faulty ones is matched against
 * pieces of the messages, so rewording a message in the parser means changing the table too. The
 * last test builds documents just past the nesting and shape limits in loops. Around supplies the
 * frame that most table entries share, which leaves the shape as the place of the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/ModelRecipe.h"

namespace {

using engine::ModelRecipe;
using Json = nlohmann::json;

/// A one-part recipe around `shape`, with the materials "red" and "blue".
Json Around(const std::string& part, const Json& shape) {
    // nlohmann reads a brace list as an object when each element is a pair that starts with a
    // string, and as an array otherwise. The extra braces around the part therefore make "parts"
    // an array holding one object; without them it would turn into an object.
    return {{"materials", {{"red", "#E85D5D"}, {"blue", "#5B8DEF"}}}, {"parts", {{{"name", part}, {"shapes", {shape}}}}}};
}

// The inner part, Lid, hangs below Box, so this covers the recursion as well as the plain fields.
// The sizes are asserted before the indexing, because a failed ASSERT ends the test before an
// empty vector is read.
TEST(RenderModelRecipe, AGoodRecipeKeepsItsPartsShapesAndMaterials) {
    const Json doc = Json::parse(R"({"about": "a lidded box", "materials": {"wood": "#C68B59"},
        "parts": [{"name": "Box", "shapes": [{"kind": "box", "size": [1, 0.5, 1], "bevel": 0.05, "material": "wood"}],
                   "parts": [{"name": "Lid", "position": [0, 0.3, 0.5], "rotation": [-30, 0, 0],
                              "shapes": [{"kind": "box", "size": [1, 0.1, 1], "position": [0, 0, -0.5], "material": "wood"}]}]}]})");
    ModelRecipe recipe;
    std::string error;
    ASSERT_TRUE(ModelRecipe::Parse(doc, recipe, error)) << error;
    ASSERT_EQ(recipe.parts.size(), 1u);
    ASSERT_EQ(recipe.parts[0].parts.size(), 1u);
    const engine::ModelPart& lid = recipe.parts[0].parts[0];
    EXPECT_EQ(lid.name, "Lid");
    EXPECT_FLOAT_EQ(lid.position.z, 0.5f);
    // The -30 degrees in the document read back as 330, the same turn counted from 0 to 360. The
    // tolerance takes up the rounding of the way through a rotation and back.
    EXPECT_NEAR(lid.rotation.eulerAngles().x, 330.0f, 1e-3f);
    EXPECT_FLOAT_EQ(recipe.parts[0].shapes[0].bevel, 0.05f);
    ASSERT_NE(recipe.ColorOf("wood"), nullptr);
}

TEST(RenderModelRecipe, AFaultyRecipeNamesThePartTheShapeAndTheKey) {
    struct Case {
        const char* name;
        Json doc;
        // A piece of the message, searched for with find, so an entry may leave out the part's
        // path where another entry already covers it.
        const char* error;
    };
    // JSON text has no way to write NaN, so the number is put into the finished value instead of
    // being parsed.
    Json nanSize = {{"kind", "box"}, {"size", {1, 1, 1}}, {"material", "red"}};
    nanSize["size"][1] = std::nan("");
    // Messages run from the outside in: part path joined by '/', shape index from 0, kind in
    // brackets, then key. With an unknown kind there are no brackets. Some numbers sit just past a
    // rule: a bevel of 0.2 on a box whose smallest side is 0.2 exceeds the half, 0.1; a capsule
    // 0.3 tall with radius 0.2 is below 2 * 0.2 = 0.4; the outline (0,0), (1,0), (2,0) lies on one
    // line and has area 0.
    const Case cases[] = {
        {"unknown kind", Around("Body", {{"kind", "blob"}, {"material", "red"}}),
         "part 'Body', shape 0, 'kind': unknown kind \"blob\""},
        {"negative radius", Around("Wheel", {{"kind", "cylinder"}, {"radius", -0.1}, {"height", 0.2}, {"material", "red"}}),
         "part 'Wheel', shape 0 (cylinder), 'radius': negative radius"},
        {"profile of one point", Around("Vase", {{"kind", "lathe"}, {"profile", {{0.1, 0}}}, {"material", "red"}}),
         "part 'Vase', shape 0 (lathe), 'profile': fewer than 2 points"},
        {"negative radius in a profile", Around("Vase", {{"kind", "lathe"}, {"profile", {{0.1, 0}, {-0.1, 1}}}, {"material", "red"}}),
         "part 'Vase', shape 0 (lathe), 'profile': negative radius in the profile"},
        {"NaN", Around("Crate", nanSize), "part 'Crate', shape 0 (box), 'size': not a finite number"},
        {"outline of two points", Around("Star", {{"kind", "extrusion"}, {"outline", {{0, 0}, {1, 0}}}, {"depth", 0.1}, {"material", "red"}}),
         "part 'Star', shape 0 (extrusion), 'outline': fewer than 3 points"},
        {"outline on a line", Around("Star", {{"kind", "extrusion"}, {"outline", {{0, 0}, {1, 0}, {2, 0}}}, {"depth", 0.1}, {"material", "red"}}),
         "'outline': the outline encloses no area"},
        {"key of another kind", Around("Ball", {{"kind", "ellipsoid"}, {"size", {1, 1, 1}}, {"radius", 1}, {"material", "red"}}),
         "part 'Ball', shape 0 (ellipsoid), 'radius': unknown key for a ellipsoid"},
        {"missing size", Around("Ball", {{"kind", "ellipsoid"}, {"material", "red"}}), "shape 0 (ellipsoid): needs \"size\""},
        {"unknown material", Around("Ball", {{"kind", "ellipsoid"}, {"size", {1, 1, 1}}, {"material", "green"}}),
         "'material': no material \"green\" in \"materials\""},
        {"bevel past half the box", Around("Crate", {{"kind", "box"}, {"size", {1, 0.2, 1}}, {"bevel", 0.2}, {"material", "red"}}),
         "'bevel': more than half the box's smallest side"},
        {"short capsule", Around("Pill", {{"kind", "capsule"}, {"radius", 0.2}, {"height", 0.3}, {"material", "red"}}),
         "'height': a capsule is at least twice its radius tall"},
        {"zero scale", Around("Flat", {{"kind", "ellipsoid"}, {"size", {1, 1, 1}}, {"scale", {1, 0, 1}}, {"material", "red"}}),
         "'scale': a scale is 0.001 to 100 either way"},
        {"sweep past a turn", Around("Ring", {{"kind", "torus"}, {"radius", 1}, {"thickness", 0.1}, {"sweep", 400}, {"material", "red"}}),
         "'sweep': a sweep is more than 0 and at most 360 degrees"},
        {"too few segments", Around("Nut", {{"kind", "cylinder"}, {"radius", 1}, {"height", 1}, {"segments", 2}, {"material", "red"}}),
         "'segments': segments is a whole number, 3 to 128"},
        {"huge size", Around("Moon", {{"kind", "ellipsoid"}, {"size", {1e6, 1, 1}}, {"material", "red"}}), "'size': out of range"},
        {"empty part", Json::parse(R"({"materials": {}, "parts": [{"name": "Nothing"}]})"),
         "part 'Nothing': an empty part: no shapes and no parts"},
        {"two parts of one name", Json::parse(R"({"materials": {"red": "#FF0000"}, "parts": [
             {"name": "Leg", "shapes": [{"kind": "ellipsoid", "size": [1, 1, 1], "material": "red"}]},
             {"name": "Leg", "shapes": [{"kind": "ellipsoid", "size": [1, 1, 1], "material": "red"}]}]})"),
         "part 'Leg': two parts have this name"},
        {"a path in a name", Json::parse(R"({"parts": [{"name": "Door/Handle", "shapes": []}]})"),
         "part 'Door/Handle', 'name': a part's name has no / [ ] or :"},
        {"nested part fault", Json::parse(R"({"materials": {"red": "#FF0000"}, "parts": [{"name": "Fridge",
             "parts": [{"name": "Door", "shapes": [{"kind": "cone", "radius": 1, "height": -1, "material": "red"}]}]}]})"),
         "part 'Fridge/Door', shape 0 (cone), 'height': negative height"},
        {"no parts", Json::parse(R"({"materials": {}})"), "no \"parts\""},
        {"unknown top key", Json::parse(R"({"parts": [], "colour": 1})"), "'colour': unknown key"},
        {"bad colour", Json::parse(R"({"materials": {"red": "rouge"}, "parts": []})"), "'red': a material is a colour"},
        {"not an object", Json::parse("[1, 2]"), "a model recipe is a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so neither parts nor a message left by the case before can decide
        // this one.
        ModelRecipe recipe;
        std::string error;
        EXPECT_FALSE(ModelRecipe::Parse(c.doc, recipe, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A failed parse leaves no parts behind, even when the fault shows up late: the second
        // "Leg" can only clash after the first one has been read.
        EXPECT_TRUE(recipe.parts.empty());
    }
}

TEST(RenderModelRecipe, NestingAndSizeHaveLimits) {
    Json part = {{"name", "P"}, {"shapes", {{{"kind", "ellipsoid"}, {"size", {1, 1, 1}}, {"material", "red"}}}}};
    // Each pass wraps the part so far in a new parent. With the innermost part that makes MaxDepth
    // + 1 levels. All of them are called "P", and the expected error is still the depth, not a
    // name clash.
    for (int i = 0; i < ModelRecipe::MaxDepth; ++i) part = {{"name", "P"}, {"parts", {part}}};
    ModelRecipe recipe;
    std::string error;
    EXPECT_FALSE(ModelRecipe::Parse({{"materials", {{"red", "#FF0000"}}}, {"parts", {part}}}, recipe, error));
    EXPECT_NE(error.find("parts nested too deep"), std::string::npos) << error;

    Json shapes = Json::array();
    // The <= adds one shape more than MaxShapes. The message expected below spells out 512, so
    // that text has to stay in step with the constant.
    for (int i = 0; i <= ModelRecipe::MaxShapes; ++i) shapes.push_back({{"kind", "ellipsoid"}, {"size", {1, 1, 1}}, {"material", "red"}});
    // The error string still holds the depth message from the first parse, so the next check
    // passes only if this parse writes its own.
    EXPECT_FALSE(ModelRecipe::Parse({{"materials", {{"red", "#FF0000"}}}, {"parts", {{{"name", "Heap"}, {"shapes", shapes}}}}}, recipe, error));
    EXPECT_NE(error.find("more than 512 shapes"), std::string::npos) << error;
}

} // namespace
