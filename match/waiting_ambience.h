// WaitingAmbience: while the tutorial card is up before a match (the game waits behind it with
// its sound held at 0), the stadium's bed is still heard, so that the way from the menu's Play
// to the kick-off is never silent. It only lets one source through the hold; a pause in play
// still silences everything.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

class WaitingAmbience : public engine::ComponentOf<WaitingAmbience> {
 public:
  engine::Ref<engine::Object> card;        // the tutorial card's sheet
  engine::SoundSource* ambience = nullptr; // the crowd's bed

  void update() override {
    if (!ambience) return;
    ambience->set_heard_in_pause(card && card->active_in_hierarchy());
  }
};
