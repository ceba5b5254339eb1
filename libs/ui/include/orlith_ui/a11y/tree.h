#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The accessibility tree: what each frame's widgets report of themselves, for
// screen readers. Independent of any desktop bus; the platform layer serves it.
namespace orlith_ui::a11y {

enum class Role : std::uint8_t {
    Application,
    Window,
    Panel,       // a container without a more precise role (title bar, ribbon panel, task pane, File view)
    Grouping,    // a ribbon group, a dialog's frame of fields
    ToolBar,     // the formula bar
    StatusBar,
    PageTabList,  // ribbon tabs, sheet tabs
    PageTab,
    PushButton,
    ToggleButton,
    CheckBox,
    RadioButton,
    ComboBox,
    Entry,  // a text field: the name box, the formula box, dialog boxes
    Label,
    Link,
    List,
    ListItem,
    Menu,
    MenuItem,
    Dialog,
    Table,      // the grid
    TableCell,  // its active cell
    ScrollBar,
};

// States as bits.
enum State : std::uint32_t {
    Focusable = 1u << 0,
    Focused = 1u << 1,
    Checkable = 1u << 2,
    Checked = 1u << 3,
    Expandable = 1u << 4,
    Expanded = 1u << 5,
    Disabled = 1u << 6,
    Selectable = 1u << 7,
    Selected = 1u << 8,
    Editable = 1u << 9,
    Modal = 1u << 10,
    Active = 1u << 11,  // the window holding the keyboard
};

// Actions as bits; the first set bit is the default action.
enum Action : std::uint8_t {
    Click = 1u << 0,
    Toggle = 1u << 1,
    Expand = 1u << 2,
};

// Screen coordinates in pixels.
struct Bounds {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

// A scroll bar's or slider's position.
struct Range {
    double value = 0, minimum = 0, maximum = 0;
    bool operator==(const Range&) const = default;
};

using NodeId = std::uint64_t;  // stable from frame to frame: a hash of the path of names that reach the node

struct Node {
    NodeId id = 0;
    Role role = Role::Panel;
    std::uint32_t states = 0;
    std::uint8_t actions = 0;
    std::string name{};
    std::string description{};
    std::string text{};  // an Entry's or TableCell's text
    std::optional<Range> range{};
    Bounds bounds{};
    std::int32_t parent = -1;           // index in the snapshot; -1 for the root
    std::vector<std::uint32_t> children{};  // indexes, in drawing order

    bool operator==(const Node&) const = default;
};

// One frame's tree, never changed once published. Node 0 is the application.
struct Snapshot {
    std::vector<Node> nodes;
    std::unordered_map<NodeId, std::uint32_t> index;  // id → position in `nodes`
    std::optional<NodeId> focus;

    const Node* find(NodeId id) const;
};

// Built by the widgets during a frame: containers open and close around their children.
class TreeBuilder {
public:
    void begin_frame(std::string_view application_name);
    // Adds a node under the open container; the id comes from the container's and `key`.
    NodeId add(Node node, std::string_view key);
    NodeId open(Node node, std::string_view key);
    void close();
    void set_focus(NodeId id);
    // The node added last, for a caller to refine what a widget reported; null when none.
    Node* last();
    // The finished tree; the builder is empty afterwards.
    std::shared_ptr<const Snapshot> end_frame();

private:
    Snapshot building_;
    std::vector<std::uint32_t> open_;
};

struct Change {
    // NameChanged covers the description too; FocusChanged carries the new focus (0: none).
    enum Kind : std::uint8_t { Added, Removed, ChildrenChanged, NameChanged, StatesChanged, TextChanged, RangeChanged, FocusChanged };
    Kind kind;
    NodeId id;
    std::uint32_t states_before = 0;  // StatesChanged
};

// What changed from one frame's tree to the next, for the bridge to announce.
std::vector<Change> diff(const Snapshot& before, const Snapshot& after);

// Between the interface thread, which publishes each frame's tree and performs
// actions, and the bridge's thread, which reads the tree and asks for actions.
class Exchange {
public:
    // Interface thread. Returns false when the tree equals the last one.
    bool publish(std::shared_ptr<const Snapshot> tree);
    std::vector<std::pair<NodeId, Action>> take_actions();

    // Any thread.
    std::shared_ptr<const Snapshot> latest() const;
    // Queues an action for the next frame and wakes the interface through `wake`.
    void request(NodeId id, Action action);
    void set_wake(std::function<void()> wake);
    // Whether anyone listens; without a listener widgets skip building the tree.
    bool active() const noexcept;
    void set_active(bool on);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Snapshot> latest_;
    std::vector<std::pair<NodeId, Action>> actions_;
    std::function<void()> wake_;
    std::atomic<bool> active_{false};
};

}  // namespace orlith_ui::a11y
