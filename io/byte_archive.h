// The byte form of what a checkpoint file or a message between ranks
// carries: fixed-width little-endian numbers (a float or double by its
// bits, NaN payloads included), sizes before sequences, so that a value
// read back is the value written, on any machine. A type lists its fields
// once, in serialise(Archive&) (a member, or a free function beside it),
// and the one list both writes and reads it.
//
// A field added later goes at the end of its type's list as
//   if (archive.version() >= N) archive(new_field);
// with N the raised format_version, so that older files still read.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

inline constexpr std::uint32_t format_version = 6;

// Bytes that are not a value of the type asked for; what() says how.
struct UnreadableBytes : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace byte_archive {

template <class T> struct is_vector : std::false_type {};
template <class T> struct is_vector<std::vector<T>> : std::true_type {};
template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_array : std::false_type {};
template <class T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {};

// The unsigned integer of a number's width, which its bytes are taken from.
template <class T>
using bits_of = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

template <class T> inline constexpr bool is_number = std::is_arithmetic_v<T> || std::is_enum_v<T>;

} // namespace byte_archive

class ByteWriter {
public:
  static constexpr bool reading = false;
  std::uint32_t version() const { return format_version; }

  template <class... T> void operator()(const T&... values) { (put(values), ...); }
  // What a value read back must satisfy; written values do.
  void require(bool, const char*) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
  template <class T> void put(const T& value);
  template <class T> void put_number(T value) {
    const auto bits = std::bit_cast<byte_archive::bits_of<T>>(value);
    for (std::size_t i = 0; i < sizeof bits; ++i)
      bytes_.push_back(std::uint8_t(bits >> (8 * i)));
  }

  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
  static constexpr bool reading = true;
  // bytes outlive the reader; version: the format they were written in.
  ByteReader(std::span<const std::uint8_t> bytes, std::uint32_t version)
      : bytes_(bytes), version_(version) {}
  std::uint32_t version() const { return version_; }

  template <class... T> void operator()(T&... values) { (get(values), ...); }
  // Throws when a value read does not satisfy what its type needs.
  void require(bool satisfied, const char* what) {
    if (!satisfied)
      throw UnreadableBytes(what);
  }

  bool at_end() const { return next_ == bytes_.size(); }

private:
  template <class T> void get(T& value);
  template <class T> T get_number() {
    using Bits = byte_archive::bits_of<T>;
    if (bytes_.size() - next_ < sizeof(Bits))
      throw UnreadableBytes("they end early");
    Bits bits = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i)
      bits = Bits(bits | Bits(Bits(bytes_[next_ + i]) << (8 * i)));
    next_ += sizeof bits;
    return std::bit_cast<T>(bits);
  }
  // A count of elements of at least one byte each, so that no count the
  // bytes cannot hold is ever allocated.
  std::size_t get_size() {
    const auto size = get_number<std::uint64_t>();
    if (size > bytes_.size() - next_)
      throw UnreadableBytes("a length runs past their end");
    return std::size_t(size);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
  std::uint32_t version_;
};

template <class T> void ByteWriter::put(const T& value) {
  using namespace byte_archive;
  if constexpr (std::is_same_v<T, bool>) {
    bytes_.push_back(value ? 1 : 0);
  } else if constexpr (is_number<T>) {
    put_number(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    put_number(std::uint64_t(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
  } else if constexpr (is_vector<T>::value) {
    put_number(std::uint64_t(value.size()));
    for (const auto& element : value)
      put(element);
  } else if constexpr (is_array<T>::value || std::is_array_v<T>) {
    for (const auto& element : value)
      put(element);
  } else if constexpr (is_optional<T>::value) {
    put(value.has_value());
    if (value)
      put(*value);
  } else if constexpr (requires(T & t, ByteWriter & w) { t.serialise(w); }) {
    // The list is shared with reading, so it takes its fields by reference;
    // a writer only reads them.
    const_cast<T&>(value).serialise(*this);
  } else {
    serialise(*this, const_cast<T&>(value));
  }
}

template <class T> void ByteReader::get(T& value) {
  using namespace byte_archive;
  if constexpr (std::is_same_v<T, bool>) {
    const auto byte = get_number<std::uint8_t>();
    if (byte > 1)
      throw UnreadableBytes("a flag is neither 0 nor 1");
    value = byte == 1;
  } else if constexpr (is_number<T>) {
    value = get_number<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::size_t size = get_size();
    value.assign(reinterpret_cast<const char*>(bytes_.data() + next_), size);
    next_ += size;
  } else if constexpr (is_vector<T>::value) {
    value.clear();
    value.resize(get_size());
    for (auto& element : value)
      get(element);
  } else if constexpr (is_array<T>::value || std::is_array_v<T>) {
    for (auto& element : value)
      get(element);
  } else if constexpr (is_optional<T>::value) {
    bool present = false;
    get(present);
    // Read into a value of its own: emplace over an engaged optional's
    // members trips GCC 12's -Wmaybe-uninitialized.
    if (present) {
      typename T::value_type read{};
      get(read);
      value = std::move(read);
    } else {
      value.reset();
    }
  } else if constexpr (requires(T & t, ByteReader & r) { t.serialise(r); }) {
    value.serialise(*this);
  } else {
    serialise(*this, value);
  }
}

// The bytes of values written in turn, as a message or a comparison needs
// them.
template <class... T> std::vector<std::uint8_t> bytes_of(const T&... values) {
  ByteWriter writer;
  writer(values...);
  return writer.bytes();
}
