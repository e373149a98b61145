// The SDL platform itself: headless frames and their screenshots, no window without a display,
// a real window where there is one, the preference folder and PNG writing.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>

#include "sdl_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

Image read_png(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Image img(s->w, s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.at(0, y), static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
  SDL_FreeSurface(s);
  return img;
}

// A camera over a dark green field, a red square in the middle of the world and a blue bar
// across the bottom of the UI.
void little_scene(Scene& s) {
  add_camera(s, Color::rgb(0x004000));
  add_quad(s, solid(kRed), {0, 0, 0}, {2, 2});
  Object& canvas = s.create_ui("Canvas", nullptr);
  canvas.add_component<Canvas>();
  Object& bar = s.create_ui("Bar", &canvas);
  bar.transform().set_anchors({0, 0}, {1, 0});
  bar.transform().set_pivot({0.5f, 0});
  bar.transform().set_size_delta({0, 100});
  bar.add_component<UIImage>().color = {0, 0, 1, 1};
}

}  // namespace

TEST(SdlPlatform, HeadlessFramesAndScreenshotsHaveTheAskedSize) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{2340, 1080}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    SdlRig rig(size);
    ASSERT_TRUE(rig.platform);
    EXPECT_TRUE(rig.platform->headless());
    EXPECT_FALSE(rig.platform->has_window());
    EXPECT_EQ(rig.platform->audio_sink(), nullptr);  // headless opens no sound at all
    EXPECT_EQ(rig.platform->frame_size(), size);
    EXPECT_EQ(rig.platform->renderer_name(), "software");
    rig.load(little_scene);
    rig.frames(3);  // the engine draws each frame

    fs::path shot = rig.dir / "shot.png";
    ASSERT_TRUE(rig.platform->save_screenshot(shot.string()));
    Image img = read_png(shot);
    ASSERT_EQ(img.width, int(size.x));
    ASSERT_EQ(img.height, int(size.y));
    int cx = int(size.x) / 2, cy = int(size.y) / 2;
    EXPECT_TRUE(looks(pixel(img, cx, cy), kRed));
    EXPECT_TRUE(looks(pixel(img, cx + int(size.y / 5), cy), {0, 0x40, 0, 255}));
    EXPECT_TRUE(looks(pixel(img, 5, 5), kBlue));
    EXPECT_EQ(pixel(img, 5, 5).a, 255);
  }
}

TEST(SdlPlatform, AScreenshotNeedsADrawnFrame) {
  SdlRig rig;
  rig.load(little_scene);
  rig.eng->set_drawing(false);
  rig.frames(2);
  fs::path shot = rig.dir / "none.png";
  EXPECT_FALSE(rig.platform->save_screenshot(shot.string()));
  EXPECT_FALSE(fs::exists(shot));
  // A headless run draws only its last frame, from the scene as it is then.
  rig.platform->present(rig.eng->scene());
  EXPECT_TRUE(rig.platform->save_screenshot(shot.string()));
  EXPECT_FALSE(rig.platform->save_screenshot((rig.dir / "no" / "such" / "x.png").string()));
}

TEST(SdlPlatform, WithoutADisplayAWindowCannotOpenAndSaysWhyInOneLine) {
  ScopedEnv no_x("DISPLAY", nullptr), no_wayland("WAYLAND_DISPLAY", nullptr);
  // With no driver named, SDL would fall back on a window nobody sees; that is no window.
  // (Skipped where the machine has a console display of its own.)
  std::vector<const char*> drivers{"x11"};
  if (!fs::exists("/dev/dri")) drivers.push_back(nullptr);
  for (const char* name : drivers) {
    ScopedEnv driver("SDL_VIDEODRIVER", name);
    std::string error;
    SdlOptions o;
    auto p = SdlPlatform::create(o, &error);
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::string error;
  SdlOptions o;

  o.headless = true;
  o.width = 0;
  EXPECT_EQ(SdlPlatform::create(o, &error), nullptr);
}

TEST(SdlPlatform, AWindowWhereThereIsADisplay) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  SdlOptions o;
  o.width = 640;
  o.height = 360;
  o.audio = false;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  ASSERT_NE(platform, nullptr) << error;
  EXPECT_TRUE(platform->has_window());
  EXPECT_EQ(platform->frame_size(), (Vec2{640, 360}));
  Engine eng({}, platform.get());
  eng.log().set_echo(false);
  eng.register_scene("T", little_scene);
  eng.load_scene("T");
  eng.run_frames(3);
  Image img = platform->last_frame();
  ASSERT_EQ(img.width, 640);
  EXPECT_TRUE(looks(pixel(img, 320, 180), kRed));
  EXPECT_TRUE(looks(pixel(img, 5, 5), kBlue));

  // F11 goes fullscreen and back; the key still reaches the game.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  platform->handle_event(key, eng.input());
  EXPECT_TRUE(platform->fullscreen());
  platform->handle_event(key, eng.input());
  EXPECT_FALSE(platform->fullscreen());

  // Closing the window quits.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  eng.run_frames(5);
  EXPECT_TRUE(eng.quit_requested());
  EXPECT_EQ(eng.time().frame(), 4);
}

TEST(SdlPlatform, PreferenceFolderIsPerUserAndEndsInASlash) {
  fs::path home = temp_folder("pref");
  ScopedEnv data("XDG_DATA_HOME", home.c_str());
  std::string p = sdl_pref_path();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back(), '/');
  EXPECT_EQ(p, (home / "Noggin" / "Noggin").string() + "/");
  EXPECT_TRUE(fs::is_directory(p));
  fs::remove_all(home);
}

TEST(SdlPlatform, SavedPngReadsBackTheSamePixels) {
  Image img(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      img.at(x, y) = {uint8_t(x * 30), uint8_t(y * 50), 200, uint8_t(255 - x)};
  fs::path dir = temp_folder("png");
  ASSERT_TRUE(save_png(img, (dir / "a.png").string()));
  Image back = read_png(dir / "a.png");
  ASSERT_EQ(back.width, 7);
  ASSERT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_FALSE(save_png(Image(), (dir / "b.png").string()));
  fs::remove_all(dir);
}
