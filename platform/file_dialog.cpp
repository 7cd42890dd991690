/*
 * Lets the user pick a file by walking through folders, and hands its path back as UTF-16.
 * GetOpenFileNameW runs a FileDialog as a popup and reads the chosen path once that has closed.
 * Inside the dialog, keys and clicks lead either to enter, which lists another folder, or to
 * choose, which checks the path and closes. The folder of the last file chosen is remembered for
 * the next dialog.
 */
#include "platform/dialogs.h"

#include "platform/code_page.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/ui/folder_listing.h"
#include "platform/ui/list_view.h"
#include "platform/ui/look.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

#include <utility>

namespace fs = std::filesystem;

namespace {

fs::path last_folder;

struct Filter {
    std::u16string description;
    std::string pattern;
};

// Walks the list pair by pair, each text starting just after the terminator of the one before. An
// index of 0 counts as 1, and one past the end gives the last pair: with two pairs, 5 gives the
// second. With no list at all, every file matches.
Filter chosen_filter(const OPENFILENAMEW& request)
{
    Filter filter = {u"file", "*"};
    const WCHAR* next = request.lpstrFilter;
    for (DWORD pair = 0; pair < std::max<DWORD>(request.nFilterIndex, 1) && next && *next; pair++) {
        const std::u16string_view description = next;
        const std::u16string_view pattern = next + description.size() + 1;
        filter = {std::u16string(description), to_utf8(pattern)};
        next = pattern.data() + pattern.size() + 1;
    }
    return filter;
}

fs::path starting_folder()
{
    // The overloads that take an error code do not throw, so a remembered folder that has since
    // been deleted just falls through to the working directory, and that to the root.
    std::error_code error;
    if (fs::is_directory(last_folder, error))
        return last_folder;
    const fs::path working = fs::current_path(error);
    return error ? "/" : working;
}

void draw_entry_icon(Canvas& canvas, Box box, FolderEntry::Kind kind, bool selected)
{
    const int size = theme().icon_size;
    const int line = size / 8;
    Box shape = box.centred(size, size * 4 / 5);
    switch (kind) {
    case FolderEntry::Parent: draw_icon(canvas, box, Icon::ArrowUp, selected ? PAPER : FAINT_INK); break;
    case FolderEntry::Folder:
        // The tab is cut from a copy, so the shape keeps its full width for the body. The body
        // then loses a strip at the top, above which the tab stands out.
        canvas.fill_rounded(Box(shape).cut_left(size / 2), line, selected ? PAPER : FOLDER);
        shape.cut_top(line);
        canvas.fill_rounded(shape, line, selected ? PAPER : FOLDER);
        break;
    case FolderEntry::File:
        shape = box.centred(size * 3 / 4, size);
        canvas.fill_rounded(shape, line, selected ? PAPER : OUTLINE);
        for (int row : {-1, 0, 1})
            canvas.fill(shape.centred(size / 2, 1).moved(0, row * size / 5), selected ? ACCENT : PAPER);
        break;
    }
}

// Row i of the list is entry i of the listing, so the two must be replaced together, as enter
// does.
class FileDialog : public Popup {
public:
    FileDialog(Filter filter, std::size_t capacity);

    void draw(Canvas& canvas) const override;
    void handle(const InputEvent& event) override;
    // The list is the only part that stores its box; the others work theirs out each time they are
    // drawn.
    void screen_resized() override { list.set_box(list_box()); }

    // Empty after a cancel.
    const std::u16string& chosen_path() const { return chosen; }

private:
    static Box path_box() { return caption_box().moved(0, caption_box().height); }
    static Box list_box();

    void enter(fs::path new_folder);
    void on_click(POINT point);
    void open_selection();
    void choose(const fs::path& file);
    void draw_path(Canvas& canvas) const;

    Filter filter;
    std::size_t capacity;
    fs::path folder;
    FolderListing listing;
    ListView list;
    std::optional<int> clicked_row;
    std::u16string chosen;
};

FileDialog::FileDialog(Filter filter, std::size_t capacity) : filter(std::move(filter)), capacity(capacity)
{
    list.set_box(list_box());
    enter(starting_folder());
}

Box FileDialog::list_box()
{
    Box box = screen_box();
    box.cut_top(path_box().bottom());
    box.cut_bottom(menu_bar_box().height);
    return box.inset(theme().gap);
}

void FileDialog::enter(fs::path new_folder)
{
    folder = std::move(new_folder);
    listing = list_folder(folder, filter.pattern);
    const auto& entries = listing.entries;
    // The list is given the index of the first file, which is 3 when the parent and two folders
    // come before it, or 0 when there is no file.
    const auto first_file = std::ranges::find(entries, FolderEntry::File, &FolderEntry::kind);
    list.set_rows(int(entries.size()), first_file == entries.end() ? 0 : int(first_file - entries.begin()));
    // The remembered row belonged to the old folder; kept, it would let a single click open
    // whatever now stands there.
    clicked_row.reset();
}

void FileDialog::handle(const InputEvent& event)
{
    const std::optional<SoftKey> soft_key = soft_key_pressed(event);
    // The list has first call on each event. One that it handles breaks a pair of clicks, so the
    // next click on a row only selects.
    if (list.handle(event))
        clicked_row.reset();
    else if (soft_key == SoftKey::Left || event.is_key(VK_RETURN))
        open_selection();
    else if (soft_key == SoftKey::Right || event.is_key(VK_ESCAPE))
        close();
    else if (event.is_key(VK_BACK) || event.is_key(VK_LEFT))
        enter(folder.parent_path());
    else if (event.kind == InputEvent::LeftDown)
        on_click(event.point);
}

// One click selects a row and a second opens it, however long after: a finger cannot double-click.
void FileDialog::on_click(POINT point)
{
    const std::optional<int> row = list.row_at(point);
    if (!row)
        return;
    list.select(*row);
    // Stores the new row and compares it with the one before: clicks on rows 3, 5 and 5 open row 5
    // at the third.
    if (std::exchange(clicked_row, row) == row)
        open_selection();
}

void FileDialog::open_selection()
{
    // An empty listing has no entry for the selection to index.
    if (listing.entries.empty())
        return;
    // This refers into the listing that enter replaces. The new path is built in full before that
    // call, and the entry is not used after it.
    const FolderEntry& entry = listing.entries[list.selection()];
    switch (entry.kind) {
    case FolderEntry::Parent: enter(folder.parent_path()); break;
    case FolderEntry::Folder: enter(folder / entry.name); break;
    case FolderEntry::File: choose(folder / entry.name); break;
    }
}

void FileDialog::choose(const fs::path& file)
{
    const std::u16string path = to_utf16(file.native());
    const auto refuse = [](const WCHAR* reason) {
        MessageBoxW(nullptr, reason, u"Cannot open this file", MB_OK);
    };
    // The capacity includes the terminator, so a capacity of 260 admits at most 259 UTF-16 units.
    // A refusal leaves the dialog open.
    if (path.size() >= capacity)
        return refuse(u"Its path is too long. Move it, or give it a shorter name.");
    // Bytes that are not UTF-8 have become U+FFFD, and the path would no longer name the same
    // file. Converting back and comparing finds this.
    if (to_utf8(path) != file.native())
        return refuse(u"Its path is not valid UTF-8. Move it, or give it another name.");
    chosen = path;
    last_folder = folder;
    close();
}

void FileDialog::draw(Canvas& canvas) const
{
    const Theme look = theme();
    canvas.fill(canvas.box(), PAPER);
    draw_caption(canvas, u"Open " + filter.description);
    draw_path(canvas);
    list.draw(canvas, [&](int row, Box box, Pixel ink) {
        const FolderEntry& entry = listing.entries[row];
        draw_entry_icon(canvas, box.cut_left(look.icon_size), entry.kind, row == list.selection());
        box.cut_left(look.padding);
        draw_line(canvas, box, to_utf16(entry.name), look.font, ink);
    });
    if (!listing.readable)
        draw_label(canvas, list_box(), u"This folder cannot be read.", look.font, FAINT_INK, Align::Centre);
    draw_soft_key(canvas, SoftKey::Left, u"Open");
    draw_soft_key(canvas, SoftKey::Right, u"Cancel");
}

// Of a long path it is the end that tells where one is.
void FileDialog::draw_path(Canvas& canvas) const
{
    const Theme look = theme();
    Box box = path_box();
    // The rule's row is cut off the box first, so the panel does not paint over it.
    canvas.fill(box.cut_bottom(1), RULE);
    canvas.fill(box, PANEL);
    box = box.inset(look.padding, 0);

    std::u16string path = to_utf16(folder.native());
    // Two font sizes of width are set aside for the ellipsis: at size 16, a box of 300 pixels
    // leaves 268 for the end of the path.
    if (text_width(path, look.font) > box.width)
        path = u"…" + std::u16string(fitting_end(path, look.font, box.width - 2 * look.font.size));
    draw_line(canvas, box, path, look.font, FAINT_INK);
}

} // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* request)
{
    if (!request || request->lStructSize != sizeof *request || !request->lpstrFile)
        return false;
    // This reference keeps the dialog alive after it closes, so that its path can still be read.
    const auto dialog = std::make_shared<FileDialog>(chosen_filter(*request), request->nMaxFile);
    run_popup(dialog);
    const std::u16string& path = dialog->chosen_path();
    // choose has already checked the path against nMaxFile, so the copy with its terminator fits.
    return !path.empty() && copy_text(path, request->lpstrFile, int(path.size()) + 1) > 0;
}
