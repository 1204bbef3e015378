#pragma once

// A list of records that snapshots share: each post is an immutable record that every snapshot holding
// it points to, so that a new snapshot copies no post that did not change.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace inkharbour {

template <class Record>
class SharedList {
  using Items = std::vector<std::shared_ptr<const Record>>;

 public:
  /// Gives the records themselves, as a vector's iterator would.
  class const_iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using reference = const Record&;
    using pointer = const Record*;

    const_iterator() = default;
    explicit const_iterator(typename Items::const_iterator at) : at_(at) {}

    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;
    friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

   private:
    typename Items::const_iterator at_;
  };
  using iterator = const_iterator;
  using value_type = Record;
  using size_type = size_t;
  using reference = const Record&;
  using const_reference = const Record&;

  SharedList() = default;
  SharedList(std::initializer_list<Record> records) {
    for (const Record& record : records) push_back(record);
  }
  SharedList(const std::vector<Record>& records) {  // NOLINT: a vector of records is such a list.
    for (const Record& record : records) push_back(record);
  }

  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const Record& operator[](size_t at) const { return *items_[at]; }
  const Record& at(size_t at) const { return *items_.at(at); }
  const Record& front() const { return *items_.front(); }
  const Record& back() const { return *items_.back(); }

  void push_back(Record record) { items_.push_back(std::make_shared<Record>(std::move(record))); }
  /// One made as a Record (not a const one), so that `edit` may change it once it is this list's alone.
  void push_back(std::shared_ptr<const Record> record) { items_.push_back(std::move(record)); }
  void reserve(size_t size) { items_.reserve(size); }
  /// The record as this list shares it.
  const std::shared_ptr<const Record>& shared(size_t at) const { return items_[at]; }
  /// The record at `at`, to be changed: copied first where another list shares it.
  Record& edit(size_t at) {
    auto& item = items_[at];
    if (item.use_count() > 1) item = std::make_shared<Record>(*item);
    return const_cast<Record&>(*item);  // Made as a Record, and held by this list alone.
  }

  explicit operator std::vector<Record>() const { return {begin(), end()}; }

  bool operator==(const SharedList& other) const {
    if (size() != other.size()) return false;
    for (size_t i = 0; i < size(); ++i) {
      if (items_[i] != other.items_[i] && *items_[i] != *other.items_[i]) return false;
    }
    return true;
  }

 private:
  Items items_;
};

}  // namespace inkharbour
