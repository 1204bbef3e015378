#pragma once

// A list of records that snapshots share: each post is an immutable record that every snapshot holding
// it points to, so that a new snapshot copies no post that did not change. A copy of a list shares the
// list itself too, until one of them is changed: taking a list whole from the last snapshot, and
// letting the last snapshot go, then cost the same for ten posts as for ten thousand.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/held_alone.h"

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

  const_iterator begin() const { return const_iterator(items().begin()); }
  const_iterator end() const { return const_iterator(items().end()); }
  size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  const Record& operator[](size_t at) const { return *items()[at]; }
  const Record& at(size_t at) const { return *items().at(at); }
  const Record& front() const { return *items().front(); }
  const Record& back() const { return *items().back(); }

  void push_back(Record record) { own().push_back(std::make_shared<Record>(std::move(record))); }
  /// One made as a Record (not a const one), so that `edit` may change it once it is this list's alone.
  void push_back(std::shared_ptr<const Record> record) { own().push_back(std::move(record)); }
  void reserve(size_t size) { own().reserve(size); }
  /// The record as this list shares it.
  const std::shared_ptr<const Record>& shared(size_t at) const { return items()[at]; }
  /// The record at `at`, to be changed: copied first where another list shares it.
  Record& edit(size_t at) {
    auto& item = own()[at];
    if (!base::held_alone(item)) item = std::make_shared<Record>(*item);
    return const_cast<Record&>(*item);  // Made as a Record, and held by this list alone.
  }

  /// The shares themselves, to be changed in place: this list's alone, copied first where another list
  /// shares them. A record put in is one made as a Record, so that `edit` may change it.
  Items& shares() { return own(); }

  explicit operator std::vector<Record>() const { return {begin(), end()}; }

  bool operator==(const SharedList& other) const {
    if (items_ == other.items_) return true;
    const Items& mine = items();
    const Items& theirs = other.items();
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
      if (mine[i] != theirs[i] && *mine[i] != *theirs[i]) return false;
    }
    return true;
  }

 private:
  const Items& items() const {
    static const Items none;
    return items_ ? *items_ : none;
  }
  /// The vector, this list's alone: copied first where another list shares it.
  Items& own() {
    if (!items_) {
      items_ = std::make_shared<Items>();
    } else if (!base::held_alone(items_)) {
      items_ = std::make_shared<Items>(*items_);
    }
    return *items_;
  }

  /// None while the list is empty. A list changes it only where it holds it alone.
  std::shared_ptr<Items> items_;
};

}  // namespace inkharbour
