// The frame's backdrop: what is drawn the same from one frame to the next (the sky and the
// stands, the pitch, the goals, the controls at rest) is composed once into a layer the size of
// the frame, and each frame starts from that layer instead of a clear. What changes is drawn
// again each frame, and only where something was drawn anew on the last frame (or where the
// layer itself changed) is the frame restored from the layer first.
//
// The planner decides how each of the things a frame draws is drawn. It is given them in
// drawing order, each with a signature of everything that decides its pixels and a box
// holding every pixel it may touch. A thing that has kept its signature for a while is
// settled, and goes into the layer: whole when nothing drawn anew lies below it, else all but
// the parts over things drawn anew (the posts over the strip of clouds that drifts across the
// sky, a goal net over the ball), which are drawn anew over them each frame. Anything else is
// drawn anew over the layer. The layer with the rest drawn over it in order is then exactly
// the frame that drawing everything in order would give. A thing that paints a box of opaque
// pixels (a panel's face, the pitch) hides what lies below it there: what is drawn anew below
// it is drawn only around that box (the menu's rays turn behind the start panel), and the
// box itself stays in the layer. Where the parts left out of the layer
// move (the ball goes on behind the net), only those parts of the layer are composed again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw/soft_raster.h"

namespace engine {

class BackdropPlanner {
 public:
  // Frames a thing must stay unchanged before it goes into the layer.
  static constexpr int kSettleFrames = 8;

  struct Thing {
    uint64_t key = 0;        // which thing it is, the same from frame to frame
    uint64_t signature = 0;  // everything that decides its pixels
    PixelRect box;           // every pixel it may touch (empty if none)
    bool layerable = true;   // whether it can be drawn into the layer at all
    PixelRect cover;         // pixels it paints over whatever lies below (empty if none)
  };

  enum class Use : uint8_t {
    Fresh,    // drawn anew over the layer (only outside what covers it, when `clipped`)
    Layered,  // in the layer
    Split,    // in the layer but for the parts over things drawn anew, drawn anew there
  };

  struct Plan {
    std::vector<Use> use;  // for each thing
    // For a split thing: the parts of its box in the layer, and those drawn anew (none
    // overlapping another of the same thing), as ranges of `rects`. For a thing drawn anew
    // that something above covers in part: `clipped`, and the parts of its box left showing
    // as those drawn anew (none at all when it is covered whole).
    struct Parts {
      uint32_t first_layered = 0, layered_count = 0;
      uint32_t first_fresh = 0, fresh_count = 0;
      bool clipped = false;
    };
    std::vector<Parts> parts;  // for each thing
    std::vector<PixelRect> rects;
    // The layer is composed again in full, or only in these parts of it.
    bool rebuild = false;
    std::vector<PixelRect> layer_parts;
    // Parts of the frame to restore from the layer before the other things are drawn.
    std::vector<PixelRect> restore;
    int layered = 0;  // things in the layer, whole or split
  };

  // Plans a frame of `width` x `height` whose layer starts from the colour `base`. `retained`
  // says that the frame still holds the last planned frame as it was drawn.
  const Plan& plan(const std::vector<Thing>& things, uint32_t base, int width, int height,
                   bool retained);
  // Forgets the layer (its pixels are gone) and what has been seen.
  void reset();

 private:
  struct Track {
    uint64_t signature = 0;
    int steady = 0;  // frames seen with this signature since it last changed
    uint64_t seen = 0;
  };
  struct Layered {
    uint64_t key, signature;
    PixelRect box;
    uint32_t first_cut = 0, cut_count = 0;  // parts of the box left out of the layer
  };

  std::unordered_map<uint64_t, Track> tracks_;
  // What the layer holds, in drawing order, with the parts left out of it; and the same for
  // the frame being planned.
  std::vector<Layered> layer_, next_;
  std::vector<PixelRect> cuts_, next_cuts_;
  std::vector<PixelRect> drawn_;  // boxes drawn anew on the last frame
  std::vector<PixelRect> fresh_;  // and on this one
  std::vector<PixelRect> scratch_;
  std::vector<std::pair<size_t, PixelRect>> covers_;  // things that cover, and what
  bool have_layer_ = false;
  uint32_t base_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  Plan plan_;
};

// Merges two boxes wherever the box around them is no larger than the two together (one holds
// the other, or they overlap or touch along most of a side), so that fewer pixels are worked
// on twice. Boxes that merely overlap a little stay apart: a box around a tall post and a wide
// strip across the top would take in half the frame.
void merge_boxes(std::vector<PixelRect>& boxes);

// Appends `r` less every box of `cut`, as boxes that do not overlap.
void subtract_boxes(PixelRect r, const std::vector<PixelRect>& cut, std::vector<PixelRect>& out);

}  // namespace engine
