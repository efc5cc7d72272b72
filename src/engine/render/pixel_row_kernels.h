#pragma once

#include <cstdint>

namespace zv::software::kernels {

// The row kernels behind BlendRow and BlendColorRow, each for one instruction set. The
// scalar ones take the index to start at, so a wider kernel finishes its row with them.
void ScalarBlendRow(std::uint32_t* out, const std::uint32_t* src, int from, int n,
                    std::uint32_t tint);
void ScalarBlendColorRow(std::uint32_t* out, int from, int n, std::uint32_t color);

// Built only for x86 processors that run AVX2; call them only when one does.
void Avx2BlendRow(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint);
void Avx2BlendColorRow(std::uint32_t* out, int n, std::uint32_t color);

}  // namespace zv::software::kernels
