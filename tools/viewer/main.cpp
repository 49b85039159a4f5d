/*
 * Turns the command line into a request, builds and places each thing it names, runs the
 * application for the requested time and saves the last picture. Things are posed and given their
 * clip before they are activated. The camera comes after them, because whether one is needed, and
 * what it must frame, depends on what they brought along.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/base/MainLoop.h"
#include "engine/content/Registry.h"
#include "engine/content/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/Water.h"

using namespace engine;

namespace {

constexpr const char* usage = R"(usage: tavrin-viewer OUT.png THING[@X,Y,Z[,YAW]]... [OPTION VALUE]...
A THING is the resource path of a scene, template, terrain or model, or Model#MeshA,MeshB.
  --eye X,Y,Z --at X,Y,Z   the view; without them, that of the things' own camera, or one that frames their meshes
  --yaw DEGREES            from which side to frame them (0 is their front)
  --clip Model#Clip        played by every figure; without "Model#", a clip of its own
  --time SECONDS           how long everything runs before the picture is taken
  --size W,H   --fov DEGREES)";

// The names in FIELDS are the option names without their dashes, and a member keeps its default
// when its option is absent. The output and things are left out there because ReadRequest fills
// them from the plain arguments.
struct Request {
    std::string output;
    std::vector<std::string> things;
    std::optional<Vec3> eye;
    std::optional<Vec3> at;
    float yaw = 25;
    std::string clip;
    float time = 0;
    Vec2 size{1280, 720};
    float fov = 50;
    FIELDS(eye, at, yaw, clip, time, size, fov)
};

/// What comes before and after the first `separator`.
std::pair<std::string, std::string> Cut(const std::string& text, char separator) {
    // "Tree#Bark" cut at '#' gives "Tree" and "Bark". Without the separator the first part is the
    // whole text and the second is empty, which callers use to tell that it was left out.
    const std::size_t at = text.find(separator);
    return {text.substr(0, at), at == std::string::npos ? "" : text.substr(at + 1)};
}

// The brackets make "1,2,3" a list of three and an empty text an empty list, so callers need no
// special case for a missing part.
DataNode ParseList(const std::string& values) {
    return DataNode::Parse("[" + values + "]", "the command line");
}

// Options are rewritten as one document and decoded together: "--yaw 90 --eye 1,2,3" becomes {yaw:
// '90',eye: [1,2,3],}. A comma in the value is what makes it a list.
Request ReadRequest(const std::vector<std::string>& arguments) {
    std::vector<std::string> plain;
    std::string options = "{";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        // An option in last place has no value to take, so it is kept as a plain argument.
        if (!arguments[index].starts_with("--") || index + 1 == arguments.size()) {
            plain.push_back(arguments[index]);
            continue;
        }
        // This steps past the name and the loop steps past the value, so a value may itself begin
        // with a dash, as in "--eye -1,2,3".
        const std::string& name = arguments[index++];
        const std::string& value = arguments[index];
        options +=
            name.substr(2) + (value.find(',') == std::string::npos ? ": '" + value + "'," : ": [" + value + "],");
    }
    if (plain.size() < 2)
        throw std::runtime_error(usage);

    auto request = Decode<Request>(DataNode::Parse(options + "}", "the command line"));
    request.output = plain.front();
    request.things.assign(plain.begin() + 1, plain.end());
    return request;
}

Ref<Object> BuildModel(const std::string& path, const std::string& meshNames) {
    const auto model = Service<Resources>().Require<Model>(path);
    const Ref<Object> object = Object::Create(path);
    // Kept inactive while its parts are added; Place activates it once the pose and clip are set.
    object->SetActive(false);
    if (model->skeleton)
        object->AddComponent<Animator>()->model = model;

    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (const std::string& name : Decode<std::vector<std::string>>(ParseList(meshNames)))
        meshes.push_back(LoadMesh(fmt::format("{}#{}", path, name)));
    // Without mesh names, all of the model's meshes are shown, each with its own renderer.
    for (const auto& mesh : meshes.empty() ? model->meshes : meshes)
        object->AddComponent<SkinnedMeshRenderer>()->SetMesh(mesh);
    return object;
}

/// An inactive object that shows the thing.
Ref<Object> Build(const std::string& thing) {
    Resources& resources = Service<Resources>();
    // Templates and terrains are looked up with Find, so a miss moves on to the next kind. What is
    // neither must be a model, and only there does '#' separate mesh names.
    if (const auto original = resources.Find<Template>(thing))
        return Instantiate(original, {.activate = false});
    if (const auto terrain = resources.Find<TerrainData>(thing)) {
        const Ref<Object> object = Object::Create(thing);
        object->AddComponent<Terrain>()->terrain = terrain;
        if (const std::optional<float> waterLevel = terrain->waterLevel) {
            object->AddComponent<Water>();
            object->SetPosition(Axis::Up * *waterLevel);
        }
        return object;
    }
    const auto [path, meshNames] = Cut(thing, '#');
    return BuildModel(path, meshNames);
}

// Replaces each animator's graph with one that has a single state. For "Hero#Walk" the state plays
// Walk and Hero joins the models; for plain "Walk" the second part is empty, so the first is the
// clip.
void PlayClip(const Object& object, const std::string& clip) {
    const auto [before, after] = Cut(clip, '#');
    // The object is not activated until after this call, so inactive animators must be included.
    for (const Ref<Animator>& animator : object.GetComponentsInChildren<Animator>(Inactive::Include)) {
        const auto graph = std::make_shared<AnimatorGraph>();
        graph->Decode(
            DataNode::Parse(fmt::format("states: {{Shown: '{}'}}", after.empty() ? before : after), "--clip"));
        // Keeps the figure's own models in the new graph, so that a clip named without a model can
        // still be found.
        if (animator->graph)
            graph->models = animator->graph->models;
        if (!after.empty())
            graph->models.push_back(Service<Resources>().Require<Model>(before));
        animator->graph = graph;
        // Keeps the clip's root movement from carrying the figure away from where it was placed.
        animator->applyRootMotion = false;
    }
}

Ref<Object> Place(const std::string& argument, const Request& request) {
    const auto [thing, where] = Cut(argument, '@');
    const Ref<Object> object = Build(thing);
    if (auto pose = Decode<std::vector<float>>(ParseList(where)); !pose.empty()) {
        // Missing numbers become zero: "Tree@1,0,3" stands at 1,0,3 with a yaw of 0. Without an
        // '@' the list is empty and the object keeps the pose it was built with.
        pose.resize(4);
        object->SetPose({pose[0], pose[1], pose[2]}, FromEuler(0, pose[3], 0));
    }
    if (!request.clip.empty())
        PlayClip(*object, request.clip);
    object->SetActive(true);
    return object;
}

Bounds BoundsOf(const std::vector<Ref<Object>>& objects) {
    Bounds all;
    for (const Ref<Object>& object : objects) {
        // Gives a thing without meshes some size too, so the camera's distance does not come out
        // as zero.
        all.Add(object->Position(), 0.2f);
        for (const Ref<MeshRenderer>& renderer : object->GetComponentsInChildren<MeshRenderer>())
            if (const auto& mesh = renderer->GetMesh()) {
                // Mesh bounds are in the mesh's own space, so they are moved into the world before
                // being joined.
                const Bounds one =
                    Bounds{mesh->boundsMin, mesh->boundsMax}.Transformed(renderer->GetObject().WorldMatrix());
                all.Add(one.min);
                all.Add(one.max);
            }
    }
    return all;
}

void AddCamera(const Request& request, const Bounds& subject) {
    const Vec3 at = request.at.value_or(subject.Center());
    // Far enough for a sphere around the bounds to touch the edges of the view: a radius of 1 at
    // 50 degrees gives 1 / sin(25°), about 2.37.
    const float distance = Length(subject.Extents()) / std::sin(request.fov * DegreesToRadians / 2);
    const Ref<Object> object = Object::Create("Viewer");
    // With --eye given, the yaw and distance have no effect; the camera still turns to the centre
    // of the bounds unless --at is given.
    object->SetPosition(request.eye.value_or(at + FromEuler(-12, request.yaw, 0) * Axis::Forward * distance));
    object->LookAt(at);
    const Ref<Camera> camera = object->AddComponent<Camera>();
    camera->fieldOfView = request.fov;
    camera->depth = 1000;
    if (!request.eye) {
        camera->background = Camera::Background::Color;
        camera->backgroundColor = Color::FromBytes(96, 108, 124);
    }
}

}  // namespace

/// Draws content to a PNG file with the game's renderer.
int main(int argc, char** argv) {
    return RunProgram([&] {
        const Request request = ReadRequest({argv + 1, argv + argc});
        // The fixed seed starts each run from the same random state, so pictures can be compared.
        Application app({.devices = Devices::Offscreen, .seed = 1});
        const Application::Scope scope(app);
        Service<Screen>().SetSize(RoundToInt(request.size.x), RoundToInt(request.size.y));

        std::vector<Ref<Object>> objects;
        objects.reserve(request.things.size());
        for (const std::string& thing : request.things)
            objects.push_back(Place(thing, request));
        // Without --eye, a main camera brought by a thing is used as it is, and --at, --yaw and
        // --fov then change nothing.
        if (request.eye || !Camera::Main())
            AddCamera(request, BoundsOf(objects));

        // Rounding up keeps each frame no longer than a physics step: with a step of 0.02, a time
        // of 0.05 gives three frames of about 0.0167. A time of zero still runs one frame, so
        // there is a picture to save.
        const int frames = std::max(CeilToInt(request.time / Clock::PhysicsStep), 1);
        for (int frame = 0; frame < frames; ++frame)
            app.RunFrame(request.time / static_cast<float>(frames));
        if (!Service<Graphics>().Screenshot().SavePng(request.output))
            throw std::runtime_error("Cannot write " + request.output);
    });
}
