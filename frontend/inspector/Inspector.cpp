/*
 * Draws three debugging windows over the game and applies edits made in them straight to the live
 * objects. Events go through Handle first, which feeds Dear ImGui and decides whether the game may
 * see them; Draw then rebuilds every window from the current world. The scene tree sets the
 * selection that the component window reads, and a listener on the runtime's trace fills the third
 * window even while the inspector is hidden. Dear ImGui's context lives exactly as long as the
 * object.
 */
#include "frontend/inspector/Inspector.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"
#include "engine/sequence/Scheduler.h"

namespace frontend {

namespace {

// Once the list is longer than this, the trace listener drops one old line for each new one.
constexpr size_t kTraceLines = 200;

// Edits arrive as scene-file values: objects are found by name, assets by name and kind.
class EditContext : public engine::LoadContext {
  public:
    explicit EditContext(engine::Runtime& run) : run_(run) {}
    engine::GameObject* FindObject(const std::string& id) override {
        // The first object that matches wins, so for objects sharing a name only the full path can
        // tell them apart.
        for (engine::GameObject* o : run_.world().Objects())
            if (o->name == id || o->Path() == id) return o;
        return nullptr;
    }
    engine::Object* FindAsset(const std::string& name, const std::type_info& type) override {
        if (auto* db = run_.TryGet<engine::AssetDatabase>())
            for (const engine::Asset* a : db->All())
                if (a->name == name && typeid(*a) == type) return const_cast<engine::Asset*>(a);
        return nullptr;
    }
    int LayerIndex(const std::string&) override { return -1; }

  private:
    engine::Runtime& run_;
};

}  // namespace

Inspector::Inspector(SDL_Window* window, void* glContext, engine::Runtime& run) : run_(run) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui::DestroyContext();
        throw std::runtime_error("Dear ImGui cannot draw on this OpenGL ES context");
    }
    // The listener captures this object, so the destructor has to clear it. A time of 12.5 is
    // written as "12.500", padded on the left to eight characters.
    run_.trace().listener = [this](const engine::TraceEvent& e) {
        char at[32];
        std::snprintf(at, sizeof at, "%8.3f ", e.time);
        trace_.push_back(at + e.kind + " " + e.subject + (e.detail.empty() ? "" : " " + e.detail));
        if (trace_.size() > kTraceLines) trace_.pop_front();
    };
}

Inspector::~Inspector() {
    // Cleared first, since a trace event arriving later would write into a destroyed list. The two
    // backends keep their data in the ImGui context and so must shut down before it goes.
    run_.trace().listener = nullptr;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::Handle(const SDL_Event& e) {
    // Key repeats are left out so that holding F1 toggles once instead of flickering.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        shown_ = !shown_;
        return true;
    }
    if (!shown_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    // The capture flags were worked out by the last NewFrame, so they reflect the windows as last
    // drawn.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Inspector::Draw(double frameSeconds) {
    // The average is updated even while hidden, so it is already settled when the windows open.
    // The first frame sets it outright; after that a 36 ms frame on a 16 ms average gives 15.2 +
    // 1.8 = 17 ms.
    frameAverage_ = frameAverage_ == 0 ? frameSeconds : frameAverage_ * 0.95 + frameSeconds * 0.05;
    if (!shown_) return;
    // Both backends must start their frame before ImGui::NewFrame, which uses the sizes, times and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // Positions apply only until the user moves a window, and again on each run as no settings
    // file is kept. The windows sit 8 pixels apart: the second starts at 8 + 300 + 8 = 316, the
    // third at 8 + 420 + 8 = 436.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("frame %.2f ms (%.0f fps), game time %.2f s", frameAverage_ * 1000,
                    frameAverage_ > 0 ? 1 / frameAverage_ : 0, run_.time().time);
        ImGui::Separator();
        SceneTree();
    }
    // End is called even when Begin returned false for a collapsed window; ImGui requires the
    // pair.
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(316, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Components")) Components();
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(8, 436), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(688, 180), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Trace")) TraceTail();
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::SceneTree() {
    // A std::function rather than auto, because the lambda has to call itself for the children.
    std::function<void(engine::GameObject&)> node = [&](engine::GameObject& o) {
        std::vector<engine::GameObject*> kids = o.children();
        ImGuiTreeNodeFlags flags =
            ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (kids.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
        if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
        if (!o.activeSelf()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
        // The object's address serves as the node's identity, so objects with equal names open and
        // close independently.
        bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name.c_str());
        if (!o.activeSelf()) ImGui::PopStyleColor();
        // A click on the arrow only folds the node and leaves the selection alone.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
        if (open) {
            for (engine::GameObject* k : kids) node(*k);
            ImGui::TreePop();
        }
    };
    // Only objects without a parent start a tree; the others are reached through their parents, so
    // none is listed twice.
    for (engine::GameObject* o : run_.world().Objects())
        if (!o->transform().parent()) node(*o);
}

void Inspector::Components() {
    engine::GameObject* o = selected_.get();
    if (!o) {
        ImGui::TextUnformatted("Select an object in the scene tree.");
        return;
    }
    bool active = o->activeSelf();
    if (ImGui::Checkbox(o->Path().c_str(), &active)) o->SetActive(active);
    ImGui::Text("tag %s, layer %d", o->tag.c_str(), o->layer);
    const engine::ClassRegistry& classes = engine::ClassRegistry::Get();
    int n = 0;
    for (const auto& up : o->components()) {
        engine::Component& c = *up;
        const engine::ClassInfo* info = classes.Find(std::type_index(typeid(c)));
        // ImGui hides what follows "##" but counts it in the identity, so two components of one
        // class, say "Door##0" and "Door##1", stay separate. The title also forms the key of the
        // field being edited.
        std::string title =
            (info ? info->name : engine::PrettyTypeName(typeid(c))) + "##" + std::to_string(n++);
        if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        ImGui::PushID(&c);
        if (auto* b = dynamic_cast<engine::Behaviour*>(&c)) {
            bool on = b->enabled();
            if (ImGui::Checkbox("enabled", &on)) b->SetEnabled(on);
            std::vector<std::string> running = run_.world().scheduler().NamesFor(*b);
            if (!running.empty()) {
                std::string line = "sequences:";
                for (const std::string& s : running) line += " " + (s.empty() ? "(unnamed)" : s);
                ImGui::TextColored(ImVec4(0.6f, 0.9f, 0.6f, 1), "%s", line.c_str());
            }
        }
        if (info) {
            for (const engine::FieldInfo& f : info->fields) {
                std::string key = title + "/" + f.name;
                // A field without a getter shows its type in brackets and cannot be clicked into
                // editing.
                std::string shown = f.get ? f.get(&c).ToString() : "(" + f.typeName + ")";
                // One key is held at a time, so at most one row is an input box and the rest are
                // plain text. Clicking a value copies its text into the shared edit buffer.
                if (editing_ != key) {
                    ImGui::Text("%s", f.name.c_str());
                    ImGui::SameLine(150);
                    ImGui::TextUnformatted(shown.c_str());
                    if (f.get && ImGui::IsItemClicked()) {
                        editing_ = key;
                        std::snprintf(edit_, sizeof edit_, "%s", shown.c_str());
                    }
                    continue;
                }
                ImGui::Text("%s", f.name.c_str());
                ImGui::SameLine(150);
                ImGui::SetKeyboardFocusHere();
                if (ImGui::InputText("##edit", edit_, sizeof edit_,
                                     ImGuiInputTextFlags_EnterReturnsTrue)) {
                    // A scene file's value; anything that is not one is taken as text.
                    nlohmann::json j = nlohmann::json::parse(edit_, nullptr, false);
                    // Parsing reports failure through a discarded value instead of throwing.
                    // Typing 3 gives a number, "3" in quotes gives a string, and a bare word such
                    // as hello becomes the string "hello".
                    if (j.is_discarded()) j = std::string(edit_);
                    EditContext ctx(run_);
                    ctx.object = o->Path();
                    ctx.component = info->name;
                    ctx.field = f.name;
                    // A value the field rejects ends up as a trace line rather than stopping the
                    // game, and the edit closes either way.
                    try {
                        f.read(&c, engine::FieldSource(j, ctx));
                    } catch (const std::exception& e) {
                        trace_.push_back(std::string("inspector: ") + e.what());
                    }
                    editing_.clear();
                }
                if (ImGui::IsKeyPressed(ImGuiKey_Escape)) editing_.clear();
            }
            // Properties are only displayed; they have no edit path here.
            for (const engine::PropertyInfo& p : info->properties) {
                ImGui::TextDisabled("%s", p.name.c_str());
                ImGui::SameLine(150);
                ImGui::TextDisabled("%s", p.get(&c).ToString().c_str());
            }
        }
        ImGui::PopID();
    }
}

void Inspector::TraceTail() {
    for (const std::string& line : trace_) ImGui::TextUnformatted(line.c_str());
    // Follows new lines only if the view is already at the bottom, so a reader who has scrolled up
    // is not pulled away. It must come after the text, because it scrolls to the current cursor
    // position.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
}

}  // namespace frontend
