#include "bedrock/CDataBuffer.h"
#include "bedrock/CDataBufferPool.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ORLEX::CDataBuffer;
using ORLEX::CDataBufferPool;

const unsigned char kBytes[] = "0123456789abcdef";

TEST(CDataBuffer, ConstructionStates) {
    CDataBuffer none;
    EXPECT_EQ(none.base(), nullptr);
    EXPECT_EQ(none.capacity(), 0u);
    EXPECT_EQ(none.length(), 0u);
    EXPECT_EQ(none.space(), 0u);
    EXPECT_EQ(none.next(), nullptr);
    EXPECT_EQ(none.write(static_cast<unsigned char>(1)), -1);

    CDataBuffer sized(16);
    EXPECT_NE(sized.base(), nullptr);
    EXPECT_EQ(sized.capacity(), 16u);
    EXPECT_EQ(sized.bufsize(), 16u);
    EXPECT_EQ(sized.end(), sized.base() + 16);
    EXPECT_EQ(sized.space(), 16u);
}

TEST(CDataBuffer, WritesThatDoNotFitChangeNothing) {
    CDataBuffer b(8);
    EXPECT_EQ(b.write(kBytes, 8), 0);
    EXPECT_EQ(b.write(static_cast<unsigned char>('x')), -1);
    EXPECT_EQ(b.write(kBytes, 1), -1);
    EXPECT_EQ(b.write_n(0, 1), -1);
    EXPECT_EQ(b.length(), 8u);
    EXPECT_EQ(std::memcmp(b.base(), kBytes, 8), 0);

    CDataBuffer c(6);
    ASSERT_EQ(c.write(kBytes, 3), 0);
    EXPECT_EQ(c.write(0x01020304u), -1);
    EXPECT_EQ(c.length(), 3u);
    EXPECT_EQ(c.write_n('z', 3), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c.rd_ptr()), c.length()), "012zzz");
}

TEST(CDataBuffer, IntegersAreBigEndian) {
    CDataBuffer b(4);
    ASSERT_EQ(b.write(0x01020304u), 0);
    const unsigned char expect[] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(b.base(), expect, 4), 0);
}

TEST(CDataBuffer, OffsetsLengthAndSpace) {
    CDataBuffer b(16);
    b.write(kBytes, 10);
    b.rd_ptr(4u);
    EXPECT_EQ(b.length(), 6u);
    EXPECT_EQ(b.space(), 6u);
    EXPECT_EQ(b.toCData(), "456789");
    b.rd_ptr(b.base() + 12);
    EXPECT_EQ(b.length(), 0u);
    b.wr_ptr(b.base() + 20);
    EXPECT_EQ(b.space(), 0u);
    b.reset();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.space(), 16u);
}

TEST(CDataBuffer, ResizeKeepsOffsetsAndUnreadData) {
    CDataBuffer b(10);
    b.write(kBytes, 10);
    b.rd_ptr(4u);
    ASSERT_EQ(b.resize(32), 0);
    EXPECT_EQ(b.capacity(), 32u);
    EXPECT_EQ(b.rd_ptr(), b.base() + 4);
    EXPECT_EQ(b.wr_ptr(), b.base() + 10);
    EXPECT_EQ(b.toCData(), "456789");
    EXPECT_EQ(b.setSize(8), 0);  // never shrinks
    EXPECT_EQ(b.capacity(), 32u);

    CDataBuffer empty;
    EXPECT_EQ(empty.resize(4), 0);
    EXPECT_EQ(empty.write(0xAABBCCDDu), 0);
}

TEST(CDataBuffer, ResizeRefusesMemoryItDoesNotOwn) {
    unsigned char external[8];
    CDataBuffer b;
    b.set(external, sizeof(external), false);
    EXPECT_EQ(b.resize(64), -1);
    EXPECT_EQ(b.capacity(), 8u);
    b.set(new unsigned char[8], 8, true);
    EXPECT_EQ(b.resize(64), 0);
    EXPECT_EQ(b.capacity(), 64u);
}

TEST(CDataBuffer, MoveCompacts) {
    CDataBuffer b(16);
    b.write(kBytes, 10);
    b.rd_ptr(4u);
    EXPECT_EQ(b.move(), 0);
    EXPECT_EQ(b.rd_ptr(), b.base());
    EXPECT_EQ(b.wr_ptr(), b.base() + 6);
    EXPECT_EQ(std::memcmp(b.base(), "456789", 6), 0);
}

TEST(CDataBuffer, CopiesViewWithoutOwningAndChainsLink) {
    CDataBuffer* owner = new CDataBuffer(8);
    owner->write(kBytes, 5);
    CDataBuffer other;
    owner->setNext(&other);
    {
        CDataBuffer view(*owner);
        EXPECT_EQ(view.base(), owner->base());
        EXPECT_EQ(view.length(), 5u);
        EXPECT_EQ(view.next(), &other);
        EXPECT_EQ(view.resize(64), -1);
    }
    CDataBuffer assigned(4);  // owned memory is released by the assignment
    assigned = *owner;
    EXPECT_EQ(assigned.base(), owner->base());
    owner->release();
    CDataBuffer::release(nullptr);
    CDataBuffer::release(new CDataBuffer(4));
}

TEST(CDataBufferPool, CountLimitAndReuseOrder) {
    CDataBufferPool pool;
    pool.setMaxCount(2);
    CDataBuffer* a = pool.getDataBuffer();
    CDataBuffer* b = pool.getDataBuffer();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->capacity(), 1024u);
    EXPECT_EQ(pool.getDataBuffer(), nullptr);
    b->write(kBytes, 3);
    b->rd_ptr(1u);
    pool.releaseDataBuffer(b);
    pool.releaseDataBuffer(a);
    pool.releaseDataBuffer(nullptr);
    CDataBuffer* again = pool.getDataBuffer();
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->rd_ptr(), again->base());
    EXPECT_EQ(again->wr_ptr(), again->base());
    EXPECT_EQ(pool.getDataBuffer(), a);
    EXPECT_EQ(pool.getDataBuffer(), nullptr);
    a->release();
    b->release();
}

TEST(CDataBufferPool, SizeLimitAndFixedSize) {
    CDataBufferPool pool;
    pool.setMaxSize(2048);
    std::vector<CDataBuffer*> made;
    for (CDataBuffer* b = pool.getDataBuffer(); b != nullptr && made.size() < 10;
         b = pool.getDataBuffer()) {
        made.push_back(b);
    }
    EXPECT_EQ(made.size(), 2u);

    CDataBufferPool small;
    small.setFixBufferSize(16);
    CDataBuffer* s = small.getDataBuffer();
    EXPECT_EQ(s->capacity(), 16u);
    made.push_back(s);
    for (CDataBuffer* b : made) {
        b->release();
    }
}

}  // namespace
