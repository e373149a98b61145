// Copies of template objects, and references that must never dangle.
#include <gtest/gtest.h>

#include "engine/render.h"
#include "fixture.h"

namespace {

// Holds one reference of each kind that copying has to sort: to a component on a child, to the
// object it sits on, to an object elsewhere, and a list that can include itself. The inner ones
// must end up on their counterparts in the copy.
struct Effect : engine::ComponentOf<Effect> {
  engine::Ref<engine::Renderer> renderer;   // on a child of the template
  engine::Ref<engine::Object> self_object;  // the template itself
  engine::Ref<engine::Object> outside;      // an object outside the template
  std::vector<engine::Ref<Effect>> peers;   // components inside the template
  int awoken = 0;
  void awake() override { ++awoken; }
};

}  // namespace

TEST(Copy, ReferencesIntoTheTemplatePointIntoTheCopyAndOthersStay) {
  EngineFixture f;
  engine::Object* tmpl = nullptr;
  engine::Object* outside = nullptr;
  f.load([&](engine::Scene& s) {
    outside = &s.create("outside");
    tmpl = &s.create_template("hitGfx");
    engine::Object& quad = s.create("quad", tmpl);
    auto& r = quad.add_component<engine::Renderer>();
    auto& e = tmpl->add_component<Effect>();
    auto& e2 = quad.add_component<Effect>();
    e.renderer = &r;
    e.self_object = tmpl;
    e.outside = outside;
    // One entry on the root and one on the child, so the list is tested both for a reference to
    // its own holder and for one to another object's component.
    e.peers = {&e, &e2};
  });
  EXPECT_EQ(f.eng.scene().find("hitGfx"), nullptr) << "templates are not in the running scene";
  Effect* original = tmpl->get_component<Effect>();
  EXPECT_EQ(original->awoken, 0) << "a template's components are never awoken";

  engine::Scene& s = f.eng.scene();
  engine::Object& copy = s.instantiate(*tmpl, {1, 2, 3}, engine::Quat::euler(0, 180, 0));
  Effect* e = copy.get_component<Effect>();
  ASSERT_NE(e, nullptr);
  engine::Object* quad = copy.find_child("quad");
  ASSERT_NE(quad, nullptr);
  // The expected pointer comes from the copied child; a reference still aimed at the template's
  // renderer would be non-null yet fail here.
  EXPECT_EQ(e->renderer.get(), quad->get_component<engine::Renderer>());
  EXPECT_EQ(e->self_object.get(), &copy);
  EXPECT_EQ(e->outside.get(), outside);
  // Has to stop the test on a wrong size, because the next two checks index the list.
  ASSERT_EQ(e->peers.size(), 2u);
  EXPECT_EQ(e->peers[0].get(), e);
  EXPECT_EQ(e->peers[1].get(), quad->get_component<Effect>());
  EXPECT_EQ(e->awoken, 1);
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{1, 2, 3}));
  // The same lookup gave null before instantiate, so a hit now can only be the copy, which keeps
  // the template's name.
  EXPECT_EQ(s.find("hitGfx"), &copy);
  // The original is untouched.
  EXPECT_EQ(original->renderer.get(), tmpl->find_child("quad")->get_component<engine::Renderer>());

  // Two copies are independent: removing one leaves the other's references alive.
  engine::Object& second = s.instantiate(*tmpl, {}, {});
  s.remove(copy);
  f.frames(1);
  Effect* e2 = second.get_component<Effect>();
  EXPECT_TRUE(e2->renderer);
  EXPECT_EQ(e2->renderer.get(), second.find_child("quad")->get_component<engine::Renderer>());
}

TEST(Copy, ARendererCopyGetsAMaterialOfItsOwn) {
  EngineFixture f;
  engine::Object* tmpl = nullptr;
  f.load([&](engine::Scene& s) {
    tmpl = &s.create_template("fx");
    tmpl->add_component<engine::Renderer>().shared_material = engine::make_material("sheet");
  });
  engine::Object& a = f.eng.scene().instantiate(*tmpl, {}, {});
  engine::Object& b = f.eng.scene().instantiate(*tmpl, {}, {});
  // Goes through material(), so the write must show neither in b nor in the shared material the
  // template was given.
  a.get_component<engine::Renderer>()->material().texture_offset = {0.25f, 0.5f};
  EXPECT_EQ(b.get_component<engine::Renderer>()->material().texture_offset, (engine::Vec2{0, 0}));
  EXPECT_EQ(tmpl->get_component<engine::Renderer>()->shared_material->texture_offset,
            (engine::Vec2{0, 0}));
}

// What an unload's census tells: the scene's own objects apart from the copies still alive.
TEST(Copy, TheSceneCountsItsLiveCopiesApartFromWhatItWasBuiltWith) {
  EngineFixture f;
  engine::Object* tmpl = nullptr;
  f.load([&](engine::Scene& s) {
    s.create("outside");
    tmpl = &s.create_template("hitGfx");
    s.create("Burst", tmpl);
  });
  engine::Scene& s = f.eng.scene();
  // Only "outside" counts: the template and its child are not among the scene's own objects.
  EXPECT_EQ(s.built_object_count(), 1u);
  engine::Object& a = s.instantiate(*tmpl, {0, 0, 0}, {});
  s.instantiate(*tmpl, {1, 0, 0}, {});
  // 1 built object plus 2 copies of 2 objects each.
  EXPECT_EQ(s.object_count(), 5u);
  EXPECT_EQ(s.copy_count(), 4u) << "a copy counts with its children";
  s.remove(a);
  f.frames(1);
  EXPECT_EQ(s.copy_count(), 2u);
  s.create("made later");
  EXPECT_EQ(s.object_count() - s.copy_count(), 2u) << "one more than the build: growth";
  EXPECT_EQ(s.built_object_count(), 1u);
  f.eng.trace().set_capture(true);
  f.eng.close_scene();
  ASSERT_FALSE(f.eng.trace().captured().empty());
  // Four objects are left: "outside", "made later", and the second copy with its child.
  EXPECT_NE(f.eng.trace().captured().back().find(R"("objects":4,"copies":2,"built":1)"),
            std::string::npos)
      << f.eng.trace().captured().back();
}

TEST(Ref, ReadsNoneOnceItsObjectIsRemovedOrItsSceneUnloaded) {
  EngineFixture f;
  engine::Object *a = nullptr, *b = nullptr;
  f.load([&](engine::Scene& s) {
    a = &s.create("a");
    b = &s.create("b");
    b->add_component<engine::Renderer>();
  });
  engine::Ref<engine::Object> ra(a);
  engine::Ref<engine::Renderer> rb(b->get_component<engine::Renderer>());
  // Taken before the removal, to show that a copied reference learns of it too.
  engine::Ref<engine::Object> copy_of_ra = ra;
  EXPECT_TRUE(ra && rb && copy_of_ra);
  f.eng.scene().remove(*a);
  f.frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(copy_of_ra);
  EXPECT_EQ(ra.get(), nullptr);
  EXPECT_TRUE(rb);
  // b was never removed, and rb still held after the removal of a, so it is the unload of the
  // first scene that empties it.
  f.load([](engine::Scene& s) { s.create("c"); }, "U");
  EXPECT_FALSE(rb) << "a reference into an unloaded scene reads as none";
}

TEST(RefDeathTest, DereferencingAMissingReferenceStopsWithAMessage) {
  engine::Ref<engine::Renderer> none;
  // The statement runs in a child process whose error output must match the text; the assignment
  // itself is never reached.
  EXPECT_DEATH_IF_SUPPORTED(none->sorting_order = 1, "missing reference");
}
