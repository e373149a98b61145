// The picture catalogue: every picture paints lazily, at the size it claims, with content;
// faces differ; strips that scroll tile without a seam; the contact sheet shows it all.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/catalog.h"

namespace {

struct Entry {
  engine::TexturePtr tex;
  std::string what;
};

std::vector<Entry> every_picture() {
  std::vector<Entry> v;
  for (const art::AvatarArt& a : art::avatars()) {
    for (int f = 0; f < int(art::Face::Count); ++f)
      v.push_back({a.faces[f], a.name + " face " + std::to_string(f)});
    v.push_back({a.portrait, a.name + " portrait"});
  }
  for (const art::ArenaArt& a : art::arenas()) {
    v.push_back({a.pitch, a.name + " pitch"});
    v.push_back({a.background, a.name + " background"});
    v.push_back({a.scroller, a.name + " scroller"});
  }
  for (int i = 0; i < int(art::Pic::Count); ++i)
    v.push_back({art::picture(art::Pic(i)), art::picture_name(art::Pic(i))});
  return v;
}

double mean_abs_diff(const engine::Image& img, int xa, int xb) {
  double d = 0;
  for (int y = 0; y < img.height; ++y) {
    const engine::Rgba &a = img.at(xa, y), &b = img.at(xb, y);
    d += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
  }
  return d / img.height;
}

}  // namespace

TEST(Catalog, EveryPicturePaintsOnFirstUseAtItsSizeWithContent) {
  std::vector<Entry> all = every_picture();
  ASSERT_GE(art::avatars().size(), 4u);
  ASSERT_GE(art::arenas().size(), 3u);
  // Handing out the catalogue paints nothing: a run that never draws never pays. (No other
  // test touches these before this one paints them.)
  for (const Entry& e : all) {
    ASSERT_TRUE(e.tex) << e.what;
    bool other_tests_paint_it = e.what.find("face") != std::string::npos ||
                                e.what.find("pitch") != std::string::npos ||
                                e.what.find("scroller") != std::string::npos;
    if (!other_tests_paint_it) {
      EXPECT_FALSE(e.tex->painted()) << e.what;
    }
  }
  for (const Entry& e : all) {
    int w = e.tex->width(), h = e.tex->height();
    const engine::Image& img = e.tex->image();
    EXPECT_TRUE(e.tex->painted()) << e.what;
    ASSERT_FALSE(img.empty()) << e.what;
    EXPECT_EQ(img.width, w) << e.what;
    EXPECT_EQ(img.height, h) << e.what;
    ASSERT_EQ(img.pixels.size(), size_t(w) * size_t(h)) << e.what;
    size_t visible = 0;
    for (const engine::Rgba& p : img.pixels) visible += p.a > 0;
    EXPECT_GT(visible, 0u) << e.what << " is fully transparent";
  }
}

TEST(Catalog, NamesAreUniqueAndPicturesAreDistinctObjects) {
  std::set<std::string> names;
  std::set<const engine::Texture*> objects;
  for (const Entry& e : every_picture()) {
    EXPECT_FALSE(e.tex->name().empty()) << e.what;
    EXPECT_TRUE(names.insert(e.tex->name()).second) << "two pictures named " << e.tex->name();
    EXPECT_TRUE(objects.insert(e.tex.get()).second) << e.what << " shares its texture";
  }
  for (int i = 0; i < int(art::Pic::Count); ++i)
    EXPECT_STRNE(art::picture_name(art::Pic(i)), "") << i;
  // Asking again gives the same picture, not a new one to paint.
  EXPECT_EQ(art::picture(art::Pic::Ball), art::picture(art::Pic::Ball));
  EXPECT_EQ(art::avatars()[0].faces[0], art::avatars()[0].faces[0]);
}

TEST(Catalog, EveryFaceTellsItsOwnStateAndEveryAvatarLooksItsOwn) {
  const auto& av = art::avatars();
  std::set<std::string> avatar_names;
  for (const art::AvatarArt& a : av) {
    EXPECT_FALSE(a.name.empty());
    EXPECT_TRUE(avatar_names.insert(a.name).second) << a.name;
    EXPECT_GT(a.trail.count, 1) << a.name;
    // The trail fades out toward its tail.
    EXPECT_GT(a.trail.evaluate(0).a, a.trail.evaluate(1).a) << a.name;
    for (int f = 0; f < int(art::Face::Count); ++f) {
      EXPECT_EQ(a.faces[f]->width(), a.faces[f]->height()) << a.name << " face " << f;
      for (int g = 0; g < f; ++g)
        EXPECT_NE(a.faces[f]->image().pixels, a.faces[g]->image().pixels)
            << a.name << ": faces " << f << " and " << g << " are the same picture";
    }
  }
  for (size_t i = 0; i < av.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(av[i].faces[0]->image().pixels, av[j].faces[0]->image().pixels)
          << av[i].name << " and " << av[j].name << " look the same";
}

TEST(Catalog, PitchesAndScrollersTileSidewaysWithoutASeam) {
  for (const art::ArenaArt& a : art::arenas()) {
    for (const engine::TexturePtr& t : {a.pitch, a.scroller}) {
      EXPECT_EQ(t->wrap, engine::WrapMode::Repeat) << t->name();
      const engine::Image& img = t->image();
      int w = img.width;
      // The step from the last column back to the first should look like any step between
      // neighbouring columns.
      double seam = mean_abs_diff(img, w - 1, 0);
      double typical = 0;
      for (int x = 1; x < w; x += 7) typical += mean_abs_diff(img, x - 1, x);
      typical /= double((w - 1) / 7 + 1);
      EXPECT_LT(seam, typical * 3 + 4) << t->name() << " has a seam";
    }
    EXPECT_GT(a.sky.a, 0.99f) << a.name;
  }
}

TEST(Catalog, ContactSheetShowsEverythingOnAnOpaqueSheet) {
  engine::Image sheet = art::contact_sheet();
  ASSERT_FALSE(sheet.empty());
  EXPECT_GE(sheet.width, 1024);
  // Room at least for a row per avatar and per arena.
  EXPECT_GT(sheet.height, int(art::avatars().size() + art::arenas().size()) * 200);
  size_t holes = 0;
  for (const engine::Rgba& p : sheet.pixels) holes += p.a != 255;
  EXPECT_EQ(holes, 0u) << "the sheet has transparent gaps";
}
