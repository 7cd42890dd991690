#include "lib/file.h"
#include "lib/mem.h"
#include "lib/memfile.h"
#include "tests/lib/reports.h"
#include "tests/lib/streams.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

// A memory file with pages so small that a short test crosses many.
class SmallPages : public CMemFile {
public:
    SmallPages() { Init(); }

    int use_page_size(int bytes)
    {
        page_size = bytes;
        return CheckPageSize();
    }
};

// Random reads, writes, seeks and cuts, checked against a string.
void expect_stream_follows_model(CFileBase& stream)
{
    std::mt19937 random(1);
    std::string model;
    int offset = 0;
    for (int step = 0; step < 1000; ++step) {
        const int size = model.size();
        const int amount = int(random() % 120) - 10;
        std::string bytes(std::max(amount, 0), 0);
        switch (random() % 4) {
        case 0:
            std::ranges::generate(bytes, std::ref(random));
            ASSERT_EQ(stream.Write(bytes.data(), amount), int(bytes.size()));
            model.replace(offset, bytes.size(), bytes);
            offset += bytes.size();
            break;
        case 1:
            bytes.resize(stream.Read(bytes.data(), amount));
            ASSERT_EQ(bytes, model.substr(offset, std::max(amount, 0)));
            offset += bytes.size();
            break;
        case 2:
            stream.Seek(amount * size / 100);
            offset = std::clamp(amount * size / 100, 0, size);
            break;
        case 3:
            model.resize(size - size / 16);
            ASSERT_TRUE(stream.SetSize(model.size()));
            offset = std::min<int>(offset, model.size());
            break;
        }
        ASSERT_EQ(stream.GetOffset(), offset);
        ASSERT_EQ(stream.GetSize(), int(model.size()));
    }
    EXPECT_EQ(content_of(stream), model);
}

TEST(Streams, AllThreeKindsBehaveAlike)
{
    CMem block;
    block.Malloc(65536);
    SmallPages paged;
    paged.use_page_size(32);
    TempDir folder;
    CFile file;
    ASSERT_TRUE(file.OpenFile(folder.file("new").c_str(), "wb+"));

    for (CFileBase* stream : std::initializer_list<CFileBase*>{&block, &paged, &file}) {
        SCOPED_TRACE(typeid(*stream).name());
        expect_stream_follows_model(*stream);
    }
}

TEST(Streams, ExtremeLengthsStayInsideTheBlock)
{
    DebugLog log;
    CMem block;
    block.Malloc(64);
    SmallPages paged;
    paged.SetMaxPages(2);

    for (CFileBase* stream : std::initializer_list<CFileBase*>{&block, &paged}) {
        const int capacity = stream == &block ? 64 : 65536;
        std::string bytes(capacity, 'x');
        stream->PutStr("0123456789");
        stream->Seek(4);
        EXPECT_EQ(stream->Read(bytes.data(), INT_MIN), 0);
        EXPECT_EQ(stream->Write(bytes.data(), INT_MIN), 0);
        EXPECT_EQ(stream->Read(bytes.data(), INT_MAX), 6);
        EXPECT_EQ(stream->Write(bytes.data(), INT_MAX), capacity - 10);
        EXPECT_FALSE(stream->SetSize(-1));
        EXPECT_FALSE(stream->SetSize(capacity + 1));
        stream->AddBlock(INT_MAX);
        EXPECT_EQ(stream->GetSize(), capacity);
        for (const int index : {INT_MIN, -1, INT_MAX / 2 + 1, INT_MAX}) {
            EXPECT_EQ(stream->CharAt(index), 0);
            EXPECT_EQ(stream->CharAtW(index), 0);
            EXPECT_FALSE(stream->SetCharW(index, u'!'));
        }
        stream->AddBlock(INT_MIN);
        EXPECT_EQ(stream->GetSize(), 0);
        EXPECT_EQ(stream->GetOffset(), 0);
    }
}

TEST(Streams, BytesAreSignedAndCanBeSteppedBackOver)
{
    FixedStream stream("a\xB0\xA1");
    EXPECT_EQ(stream.StepBack(), 0);
    EXPECT_EQ(stream.Getc(), 'a');
    EXPECT_EQ(stream.CharAt(2), 0xA1 - 256);
    EXPECT_EQ(stream.Getc(), 0xB0 - 256);
    EXPECT_EQ(stream.UnGetc(), 0xB0 - 256);
    EXPECT_EQ(stream.GetOffset(), 1);

    char letter[3] = {'?', '?', '?'};
    EXPECT_EQ(stream.ReadLetter(letter), 2);
    EXPECT_STREQ(letter, "\xB0\xA1");
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.Getc(), 0);
    stream.Seek(0);
    EXPECT_EQ(stream.ReadLetter(letter), 1);
    EXPECT_STREQ(letter, "a");
}

TEST(Streams, CopiesCountTheBytesThatArrived)
{
    const std::string bytes = pattern(10000);
    FixedStream source(bytes);
    SmallPages roomy;
    roomy.PutStr("head");
    EXPECT_EQ(source.WriteToFile(&roomy, 100, 9000), 9000);
    EXPECT_EQ(roomy.ReadFromFile(&source, 9990, INT_MAX), 10);
    EXPECT_EQ(roomy.ReadFromFile(&source, 0, -5), 0);
    EXPECT_EQ(content_of(roomy), "head" + bytes.substr(100, 9000) + bytes.substr(9990));

    CTextBuffer small;
    EXPECT_EQ(small.ReadWholeFile(&source), 2048);
    EXPECT_EQ(content_of(small), bytes.substr(0, 2048));

    DebugLog log;
    EXPECT_EQ(small.ReadWholeFile(nullptr), 0);
    EXPECT_EQ(log.failed_checks(), Texts{"file"});
}

TEST(MemoryBlock, IsNeverReplacedAndIsFreedOnlyWhenOwned)
{
    DebugLog log;
    AllocationTrace trace;
    CMem stream;
    char outside[] = "abc";
    EXPECT_EQ(stream.Putc('x'), 0);
    EXPECT_EQ(stream.Malloc(-5), 0);
    EXPECT_FALSE(stream.SetRawBuf(outside, -1));
    EXPECT_EQ(stream.Malloc(16), 16);
    EXPECT_EQ(stream.Malloc(32), 0);
    EXPECT_FALSE(stream.SetStr(outside));
    EXPECT_EQ(log.failed_checks(), (Texts{"this->p", "buffer && capacity >= 0", "this->p == NULL"}));
    EXPECT_EQ(trace.allocations_of("char"), 1);
    EXPECT_TRUE(stream.Destroy());

    EXPECT_TRUE(stream.SetStr(outside));
    EXPECT_EQ(content_of(stream), terminated("abc"));
    EXPECT_EQ(stream.PutStr("123456"), 4);
    EXPECT_TRUE(stream.Destroy());
    EXPECT_FALSE(stream.Destroy());
    EXPECT_EQ(trace.live_blocks(), 0);
}

TEST(MemoryFile, KeepsAPageInHandAndLeavesTheLastTableEntryEmpty)
{
    DebugLog log;
    AllocationTrace trace;
    SmallPages stream;
    EXPECT_EQ(stream.GetMaxSize(), 67108864);
    ASSERT_TRUE(stream.use_page_size(32));
    stream.AddBlock(32);
    EXPECT_EQ(trace.allocations_of("char *"), 1);
    EXPECT_EQ(trace.allocations_of("char"), 2);
    EXPECT_FALSE(stream.SetMaxPages(4096)) << "the table is already made";

    stream.AddBlock(1024 * 32);
    EXPECT_EQ(stream.GetSize(), 1023 * 32);
    EXPECT_EQ(log.take(), Texts(3, "Too many pages!"));

    stream.FreeAllPages();
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(trace.live_blocks(), 1);
    stream.Destroy();
    EXPECT_EQ(trace.live_blocks(), 0);
    EXPECT_EQ(stream.Putc('x'), 0) << "it needs Init again";
}

TEST(MemoryFile, RefusesAPageSizeThatIsSmallOrNoPowerOfTwo)
{
    DebugLog log;
    for (const int size : {16, 48, 0, INT_MIN}) {
        EXPECT_FALSE(SmallPages().use_page_size(size));
        EXPECT_EQ(log.take(), (Texts{"error pagesize, this value must can be gotten by 1<<n\n",
                                     "and must greater than 32\n"}));
    }
}

// A file whose descriptor can be taken away under the C library.
class BreakableFile : public CFile {
public:
    void lose_descriptor() { close(fileno(fp)); }
};

class Files : public testing::Test {
protected:
    Files() { write_text(path, "0123456789"); }

    DebugLog log;
    TempDir folder;
    const std::string path = folder.file("data");
};

TEST_F(Files, OpenOnceAndAreNotCutByASmallerSize)
{
    CFile file;
    EXPECT_FALSE(file.OpenFile(folder.file("missing").c_str(), "rb"));
    EXPECT_FALSE(file.OpenFile(folder.path().c_str(), "rb"));
    EXPECT_EQ(file.Putc('x'), 0);
    ASSERT_TRUE(file.OpenFile(path.c_str(), "rb+"));
    EXPECT_FALSE(file.OpenFile(path.c_str(), "rb"));
    EXPECT_EQ(log.failed_checks(), (Texts{"this->fp", "this->fp == NULL"}));

    EXPECT_EQ(file.GetSize(), 10);
    file.SetSize(2);
    file.SeekEnd();
    file.PutStr("ab");
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_EQ(file.RefreshSize(), 10);
    EXPECT_TRUE(file.CloseFile());
    EXPECT_EQ(read_text(path), "01ab456789");
}

TEST_F(Files, ReportAFailedTransferAtOnceAndAgainAtTheClose)
{
    CFile file;
    ASSERT_TRUE(file.OpenFile("/dev/full", "wb"));
    EXPECT_EQ(file.PutStr("no room"), 0);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_FALSE(file.CloseFile());
    EXPECT_EQ(log.failed_checks(), (Texts{"count == length", "intact && closed"}));

    ASSERT_TRUE(file.OpenFile(path.c_str(), "ab"));
    EXPECT_EQ(file.Getc(), 0) << "not open for reading";
    EXPECT_FALSE(file.CloseFile());
    EXPECT_EQ(log.failed_checks(), (Texts{"count == wanted", "intact && closed"}));
}

TEST_F(Files, ReportAFailedClose)
{
    BreakableFile file;
    ASSERT_TRUE(file.OpenFile(path.c_str(), "rb"));
    file.lose_descriptor();
    EXPECT_FALSE(file.CloseFile());
    EXPECT_TRUE(file.OpenFile(path.c_str(), "rb"));
}

TEST_F(Files, LoadWholeIntoMemory)
{
    const std::string bytes = pattern(150000);
    write_text(path, bytes);
    SmallPages paged;
    CMem without_block;
    for (CFileBase* stream : std::initializer_list<CFileBase*>{&paged, &without_block}) {
        ASSERT_TRUE(stream->LoadFile(path.c_str()));
        EXPECT_EQ(stream->GetOffset(), 0);
        EXPECT_EQ(content_of(*stream), bytes);
    }
    EXPECT_EQ(log.take(), Texts{});
}

TEST_F(Files, DoNotLoadUnlessEveryByteArrives)
{
    const std::string missing = folder.file("missing");
    EXPECT_FALSE(SmallPages().LoadFile(missing.c_str()));
    EXPECT_EQ(log.take(), Texts{"Open file " + missing + " error!"});

    EXPECT_FALSE(SmallPages().LoadFile(folder.path().c_str())) << "a folder";
    EXPECT_FALSE(FixedStream("tiny").LoadFile(path.c_str())) << "too little room";

    FILE* unreadable = fopen(path.c_str(), "ab");
    EXPECT_FALSE(SmallPages().LoadFp(unreadable));
    fclose(unreadable);

    std::filesystem::resize_file(path, (1ull << 32) + 10);
    EXPECT_FALSE(SmallPages().LoadFile(path.c_str())) << "a length that an int would take for 10";
    EXPECT_EQ(log.take().size(), 4u);
}

} // namespace
