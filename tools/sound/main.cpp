// lumeno-sounds: renders the game's sound effects and music as WAV files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "pieces.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumeno-sounds OUT_DIR   (writes OUT_DIR/sound/*.wav, OUT_DIR/music/*.wav)\n");
    return 2;
  }
  try {
    for (const lumeno::sound::Piece& piece : lumeno::sound::pieces()) {
      fs::path file = fs::path(argv[1]) / (piece.name + ".wav");
      fs::create_directories(file.parent_path());
      std::string bytes = lumeno::sound::wavFile(lumeno::sound::render(piece));
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) {
        std::fprintf(stderr, "lumeno-sounds: cannot write %s\n", file.c_str());
        return 1;
      }
      std::printf("%-24s %8zu bytes\n", (piece.name + ".wav").c_str(), bytes.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumeno-sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
