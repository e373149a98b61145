// build/noggin_loudness: the loudness of a capture of the game's sound, as the tests measure
// the rendered mix. Reads raw 32-bit float stereo at 44.1 kHz (what SDL's disk driver writes
// for our device), for example:
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/match.raw build/noggin --autoplay --frames 4400
//   build/noggin_loudness /tmp/match.raw [from_seconds [to_seconds]]
// and prints the integrated loudness (LUFS, both channels), the peak (dBFS) and the largest
// step from one sample to the next.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/loudness.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: noggin_loudness FILE.raw [from_s [to_s]]\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<float> left;
  float frame[2];
  while (std::fread(frame, sizeof frame, 1, f) == 1) left.push_back(frame[0]);
  std::fclose(f);
  const double rate = 44100;
  size_t from = argc > 2 ? size_t(std::atof(argv[2]) * rate) : 0;
  size_t to = argc > 3 ? size_t(std::atof(argv[3]) * rate) : left.size();
  to = std::min(to, left.size());
  from = std::min(from, to);
  std::vector<float> part(left.begin() + long(from), left.begin() + long(to));
  std::printf("%.1f s: %.1f LUFS, peak %.2f dBFS, largest step %.4f\n", double(part.size()) / rate,
              sound_test::integrated_lufs(part, rate), sound_test::peak_dbfs(part),
              sound_test::largest_step(part, 0, part.size()));
  return 0;
}
