#pragma once
// A navigation mesh baked with the level (`make levels`) and shipped in the content, so that a load
// reads it instead of building it. The file is little-endian:
//
//   bytes 0-3    "ONVM"
//   4-7          format version (kBakedMeshVersion)
//   8-15         hash of the walkable geometry and the build settings it was baked from
//   16-19        size of the mesh data that follows
//   20-23        zero
//   24-31        checksum of the mesh data
//   32-          the mesh data, exactly as the builder made it
//
// Anyone can edit the content, so nothing in the file is trusted: the reader checks the size, the
// header, the version, the match with the geometry being loaded, the checksum and every count and
// index inside the mesh data before the mesh library sees it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::baked_mesh {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
// Far above any level's mesh (the campaign's are 20-60 KB), and read whole into memory.
inline constexpr std::size_t kMaxFileSize = 4u << 20;

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull);

// The file for mesh data built from geometry with `geometryHash`.
std::vector<unsigned char> Encode(std::uint64_t geometryHash, std::span<const unsigned char> meshData);

// The mesh data of a baked file, checked against the geometry it is loaded for: `bmin`/`bmax` are
// the bounds of that geometry (the mesh's own must agree on x and z). False with `why` (a phrase
// that follows the file's name: "was baked for other geometry ...") when anything is wrong.
bool Decode(std::span<const unsigned char> file, std::uint64_t geometryHash, const float* bmin,
            const float* bmax, std::vector<unsigned char>& meshData, std::string& why);

// The checks on the mesh data alone: the layout its counts give matches its size, every index is
// in range, every coordinate is finite and inside the mesh's bounds.
bool ValidMeshData(std::span<const unsigned char> meshData, std::string& why);

}  // namespace engine::baked_mesh
