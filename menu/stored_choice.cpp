#include "menu/stored_choice.h"

#include <cstdlib>

#include "engine/engine.h"

void StoredChoice::awake() {
  if (values.empty()) return;
  // The entry nearest to what is stored, so that a value edited by hand still shows sensibly.
  int stored = engine::settings().get_int(key, defaultValue);
  index_ = 0;
  for (size_t i = 1; i < values.size(); ++i)
    if (std::llabs((long long)values[i] - stored) < std::llabs((long long)values[size_t(index_)] - stored))
      index_ = int(i);
  show();
}

void StoredChoice::step(int inc) {
  if (values.empty()) return;
  int n = int(values.size());
  int next = index_ + inc;
  if (next >= n) next = wrap ? 0 : n - 1;
  if (next < 0) next = wrap ? n - 1 : 0;
  index_ = next;
  engine::settings().set_int(key, values[size_t(index_)]);
  show();
  if (changed) changed(values[size_t(index_)]);
  // After the change, so that a new effects volume is heard at once.
  if (auto* source = object().get_component<engine::SoundSource>(); source && tapSfx) {
    source->set_clip(tapSfx);
    if (!source->is_playing()) source->play();
  }
}

void StoredChoice::show() {
  if (label && size_t(index_) < labels.size()) label->text = labels[size_t(index_)];
}
