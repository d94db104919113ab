// MD5 after RFC 1321. The block function is unrolled by hand: MD5 is one long dependency chain,
// so what matters is that every step is a handful of ALU operations with the message word and
// the round constant added off the critical path.
#include "platform/Md5.h"

#include <cstring>

namespace platform {

namespace {

// MD5 reads its message words little-endian; memcpy avoids unaligned loads, and the bytes are
// swapped only on big-endian targets.
inline std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

inline void StoreLittleEndian(std::uint8_t* p, std::uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    std::memcpy(p, &v, 4);
}

// The steps below use shifts from 4 to 23 only, so neither shift here reaches 32.
inline std::uint32_t RotateLeft(std::uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }

// The round functions, written so that x (the value computed last) enters as late as possible:
// everything that depends only on y and z is ready before x is. G's two terms never share a
// set bit, so they may be added instead of or-ed, and the term without x added early.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G_EARLY(x, y, z) ((y) & ~(z))
#define MD5_G_LATE(x, y, z) ((x) & (z))
#define MD5_H(x, y, z) ((x) ^ ((y) ^ (z)))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
#define MD5_NONE(x, y, z) 0u

// One MD5 step, a = b + rotl(a + f(b,c,d) + m[k] + t, s), summed in two additions so that the part
// not depending on b comes first.
#define MD5_STEP2(early, late, a, b, c, d, k, s, t) \
    a += m[k] + t + early(b, c, d);                 \
    a += late(b, c, d);                             \
    a = RotateLeft(a, s) + b
#define MD5_STEP(f, a, b, c, d, k, s, t) MD5_STEP2(MD5_NONE, f, a, b, c, d, k, s, t)
#define MD5_G_STEP(a, b, c, d, k, s, t) MD5_STEP2(MD5_G_EARLY, MD5_G_LATE, a, b, c, d, k, s, t)

// Compresses blocks consecutive 64-byte blocks, keeping the chaining values in locals across
// blocks and storing them back once; with blocks 0 the state is written back unchanged.
void ProcessBlocks(std::uint32_t state[4], const std::uint8_t* data, std::size_t blocks) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; blocks > 0; --blocks, data += 64) {
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = LoadLittleEndian(data + 4 * i);
        // Kept so that each block's result is added to the values the block started from.
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

        // Round 1 takes the words 0 to 15 in order; the register roles rotate one place each step,
        // and the shifts cycle through 7, 12, 17, 22.
        MD5_STEP(MD5_F, a, b, c, d, 0, 7, 0xd76aa478);
        MD5_STEP(MD5_F, d, a, b, c, 1, 12, 0xe8c7b756);
        MD5_STEP(MD5_F, c, d, a, b, 2, 17, 0x242070db);
        MD5_STEP(MD5_F, b, c, d, a, 3, 22, 0xc1bdceee);
        MD5_STEP(MD5_F, a, b, c, d, 4, 7, 0xf57c0faf);
        MD5_STEP(MD5_F, d, a, b, c, 5, 12, 0x4787c62a);
        MD5_STEP(MD5_F, c, d, a, b, 6, 17, 0xa8304613);
        MD5_STEP(MD5_F, b, c, d, a, 7, 22, 0xfd469501);
        MD5_STEP(MD5_F, a, b, c, d, 8, 7, 0x698098d8);
        MD5_STEP(MD5_F, d, a, b, c, 9, 12, 0x8b44f7af);
        MD5_STEP(MD5_F, c, d, a, b, 10, 17, 0xffff5bb1);
        MD5_STEP(MD5_F, b, c, d, a, 11, 22, 0x895cd7be);
        MD5_STEP(MD5_F, a, b, c, d, 12, 7, 0x6b901122);
        MD5_STEP(MD5_F, d, a, b, c, 13, 12, 0xfd987193);
        MD5_STEP(MD5_F, c, d, a, b, 14, 17, 0xa679438e);
        MD5_STEP(MD5_F, b, c, d, a, 15, 22, 0x49b40821);

        // Round 2 takes word (1 + 5i) mod 16 at step i: 1, 6, 11, 0, 5 and so on.
        MD5_G_STEP(a, b, c, d, 1, 5, 0xf61e2562);
        MD5_G_STEP(d, a, b, c, 6, 9, 0xc040b340);
        MD5_G_STEP(c, d, a, b, 11, 14, 0x265e5a51);
        MD5_G_STEP(b, c, d, a, 0, 20, 0xe9b6c7aa);
        MD5_G_STEP(a, b, c, d, 5, 5, 0xd62f105d);
        MD5_G_STEP(d, a, b, c, 10, 9, 0x02441453);
        MD5_G_STEP(c, d, a, b, 15, 14, 0xd8a1e681);
        MD5_G_STEP(b, c, d, a, 4, 20, 0xe7d3fbc8);
        MD5_G_STEP(a, b, c, d, 9, 5, 0x21e1cde6);
        MD5_G_STEP(d, a, b, c, 14, 9, 0xc33707d6);
        MD5_G_STEP(c, d, a, b, 3, 14, 0xf4d50d87);
        MD5_G_STEP(b, c, d, a, 8, 20, 0x455a14ed);
        MD5_G_STEP(a, b, c, d, 13, 5, 0xa9e3e905);
        MD5_G_STEP(d, a, b, c, 2, 9, 0xfcefa3f8);
        MD5_G_STEP(c, d, a, b, 7, 14, 0x676f02d9);
        MD5_G_STEP(b, c, d, a, 12, 20, 0x8d2a4c8a);

        // Round 3 takes word (5 + 3i) mod 16: 5, 8, 11, 14, 1 and so on.
        MD5_STEP(MD5_H, a, b, c, d, 5, 4, 0xfffa3942);
        MD5_STEP(MD5_H, d, a, b, c, 8, 11, 0x8771f681);
        MD5_STEP(MD5_H, c, d, a, b, 11, 16, 0x6d9d6122);
        MD5_STEP(MD5_H, b, c, d, a, 14, 23, 0xfde5380c);
        MD5_STEP(MD5_H, a, b, c, d, 1, 4, 0xa4beea44);
        MD5_STEP(MD5_H, d, a, b, c, 4, 11, 0x4bdecfa9);
        MD5_STEP(MD5_H, c, d, a, b, 7, 16, 0xf6bb4b60);
        MD5_STEP(MD5_H, b, c, d, a, 10, 23, 0xbebfbc70);
        MD5_STEP(MD5_H, a, b, c, d, 13, 4, 0x289b7ec6);
        MD5_STEP(MD5_H, d, a, b, c, 0, 11, 0xeaa127fa);
        MD5_STEP(MD5_H, c, d, a, b, 3, 16, 0xd4ef3085);
        MD5_STEP(MD5_H, b, c, d, a, 6, 23, 0x04881d05);
        MD5_STEP(MD5_H, a, b, c, d, 9, 4, 0xd9d4d039);
        MD5_STEP(MD5_H, d, a, b, c, 12, 11, 0xe6db99e5);
        MD5_STEP(MD5_H, c, d, a, b, 15, 16, 0x1fa27cf8);
        MD5_STEP(MD5_H, b, c, d, a, 2, 23, 0xc4ac5665);

        // Round 4 takes word 7i mod 16: 0, 7, 14, 5, 12 and so on.
        MD5_STEP(MD5_I, a, b, c, d, 0, 6, 0xf4292244);
        MD5_STEP(MD5_I, d, a, b, c, 7, 10, 0x432aff97);
        MD5_STEP(MD5_I, c, d, a, b, 14, 15, 0xab9423a7);
        MD5_STEP(MD5_I, b, c, d, a, 5, 21, 0xfc93a039);
        MD5_STEP(MD5_I, a, b, c, d, 12, 6, 0x655b59c3);
        MD5_STEP(MD5_I, d, a, b, c, 3, 10, 0x8f0ccc92);
        MD5_STEP(MD5_I, c, d, a, b, 10, 15, 0xffeff47d);
        MD5_STEP(MD5_I, b, c, d, a, 1, 21, 0x85845dd1);
        MD5_STEP(MD5_I, a, b, c, d, 8, 6, 0x6fa87e4f);
        MD5_STEP(MD5_I, d, a, b, c, 15, 10, 0xfe2ce6e0);
        MD5_STEP(MD5_I, c, d, a, b, 6, 15, 0xa3014314);
        MD5_STEP(MD5_I, b, c, d, a, 13, 21, 0x4e0811a1);
        MD5_STEP(MD5_I, a, b, c, d, 4, 6, 0xf7537e82);
        MD5_STEP(MD5_I, d, a, b, c, 11, 10, 0xbd3af235);
        MD5_STEP(MD5_I, c, d, a, b, 2, 15, 0x2ad7d2bb);
        MD5_STEP(MD5_I, b, c, d, a, 9, 21, 0xeb86d391);

        // This feed-forward addition is part of the MD5 compression itself; leaving it out gives a
        // different digest.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

#undef MD5_G_STEP
#undef MD5_STEP
#undef MD5_STEP2
#undef MD5_NONE
#undef MD5_F
#undef MD5_G_EARLY
#undef MD5_G_LATE
#undef MD5_H
#undef MD5_I

}  // namespace

// Sets the standard initial chaining values. Md5Context has no initialiser, so this must run
// before the first Md5Update; both Md5 and CreateHashBuiltin call it first.
void Md5Init(Md5Context& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.totalBytes = 0;
}

// Bytes short of a whole block wait in pending, and how many are waiting is derived from
// totalBytes mod 64. For example, with 10 bytes waiting and 100 new, 54 complete the pending
// block, which is then processed; the remaining 46 make no whole block, so they are copied to
// pending, and 110 mod 64 = 46 agrees.
void Md5Update(Md5Context& context, const std::uint8_t* data, std::size_t size) {
    // The early return also keeps a null data pointer with size 0 away from memcpy.
    if (size == 0) return;
    std::size_t used = static_cast<std::size_t>(context.totalBytes % 64);
    context.totalBytes += size;
    if (used != 0) {
        const std::size_t take = size < 64 - used ? size : 64 - used;
        std::memcpy(context.pending + used, data, take);
        data += take;
        size -= take;
        used += take;
        // Still short of a whole block, so the copy is all there is to do.
        if (used < 64) return;
        ProcessBlocks(context.state, context.pending, 1);
    }
    // Whole blocks are compressed straight from the caller's buffer, and the tail of fewer than 64
    // bytes is kept for the next call.
    ProcessBlocks(context.state, data, size / 64);
    std::memcpy(context.pending, data + size / 64 * 64, size % 64);
}

Md5Digest Md5Final(Md5Context& context) {
    // The length field counts bits mod 2^64, and multiplying by 8 wraps the same way.
    const std::uint64_t bitLength = context.totalBytes * 8;
    std::size_t used = static_cast<std::size_t>(context.totalBytes % 64);
    // The 0x80 byte is the single 1 bit that starts the padding; there is room for it because at
    // most 63 bytes are waiting.
    context.pending[used++] = 0x80;
    // Past 56 bytes the 8-byte length no longer fits, so this block is zero-filled and compressed
    // and the length goes into a fresh one. For example, 55 bytes waiting become 56 and take one
    // block, while 56 waiting become 57 and take two.
    if (used > 56) {
        std::memset(context.pending + used, 0, 64 - used);
        ProcessBlocks(context.state, context.pending, 1);
        used = 0;
    }
    std::memset(context.pending + used, 0, 56 - used);
    // The bit length is stored low word first, each word little-endian, in bytes 56 to 63.
    StoreLittleEndian(context.pending + 56, static_cast<std::uint32_t>(bitLength));
    StoreLittleEndian(context.pending + 60, static_cast<std::uint32_t>(bitLength >> 32));
    ProcessBlocks(context.state, context.pending, 1);

    Md5Digest digest;
    // The digest is the four state words, each written little-endian, starting with the first.
    for (int i = 0; i < 4; ++i) StoreLittleEndian(digest.data() + 4 * i, context.state[i]);
    return digest;
}

Md5Digest Md5(const std::uint8_t* data, std::size_t size) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, data, size);
    return Md5Final(context);
}

}  // namespace platform
