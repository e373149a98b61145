// StoredChoice: an option row of our own on the settings panel (a volume, which hand plays),
// stepped with its previous and next buttons and stored at once under its key. Unlike the four
// match options it keeps what was chosen when the menu comes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/ui.h"

class StoredChoice : public engine::ComponentOf<StoredChoice> {
 public:
  std::string key;
  std::vector<int> values;          // what is stored, in the row's order
  std::vector<std::string> labels;  // what is shown for each value
  int defaultValue = 0;             // read when the key is absent
  bool wrap = false;                // past the last entry back to the first (else it stops)
  engine::Ref<engine::UIText> label;
  engine::ClipPtr tapSfx;
  // Called after each change with the stored value (applies it at once).
  std::function<void(int)> changed;

  void next() { step(1); }
  void prev() { step(-1); }
  int index() const { return index_; }

  void awake() override;

 private:
  void step(int inc);
  void show();
  int index_ = 0;
};
