// The game's three scenes: "Startup" (the title card), "Menu" and "Game".
#pragma once

namespace engine {
class Engine;
class Scene;
}

namespace scenes {

inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kGame = "Game";

// Registers the three scene builders with the engine.
void register_all(engine::Engine& engine);

void build_startup(engine::Scene& scene);
void build_menu(engine::Scene& scene);
void build_game(engine::Scene& scene);

}  // namespace scenes
