#include "scenery/uBuildShapefiles.h"

#include <fcntl.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "qor/uQor_String.h"

namespace {

// ---- Layouts ---------------------------------------------------------------------------------

enum class TFieldValue { Guid, Uuid, NumberOfLanes, TrafficDirection, SlopeX, SlopeY };

struct TFieldDef {
  const char* Name;
  DBFFieldType Kind;
  int Width;
  TFieldValue Value;
};

struct TShapeLayout {
  TFeatureType Type;
  const char* Prefix;
  int ShapeType;
  std::vector<TFieldDef> Fields;
};

const std::vector<TFieldDef> cGuidUuid = {{"Guid", FTString, 38, TFieldValue::Guid},
                                          {"Uuid", FTString, 38, TFieldValue::Uuid}};

const std::vector<TShapeLayout>& Layouts() {
  static const std::vector<TShapeLayout> layouts = {
      {ftAirportBounds, "FLX", SHPT_POLYGONZ, cGuidUuid},
      {ftExclusion, "EXX", SHPT_POLYGONZ, cGuidUuid},
      {ftLandClassPoly, "PKX", SHPT_POLYGONZ, cGuidUuid},
      {ftRailroad, "RRX", SHPT_ARCZ, cGuidUuid},
      {ftRoad, "RDX", SHPT_ARCZ, cGuidUuid},
      {ftShoreline, "HLX", SHPT_ARCZ, cGuidUuid},
      {ftStream, "STX", SHPT_ARCZ, cGuidUuid},
      {ftFreewayTraffic,
       "FWX",
       SHPT_ARCZ,
       {{"NumberOfLanes", FTInteger, 1, TFieldValue::NumberOfLanes},
        {"TrafficDirection", FTString, 1, TFieldValue::TrafficDirection},
        {"Uuid", FTString, 38, TFieldValue::Uuid}}},
      {ftUtility, "UTX", SHPT_ARCZ, cGuidUuid},
      {ftWaterpoly,
       "HPX",
       SHPT_POLYGONZ,
       {{"SlopeX", FTInteger, 1, TFieldValue::SlopeX},
        {"SlopeY", FTInteger, 1, TFieldValue::SlopeY},
        {"Guid", FTString, 38, TFieldValue::Guid},
        {"Uuid", FTString, 38, TFieldValue::Uuid}}},
      {ftWaterpolyGPS, "HGX", SHPT_POLYGONZ, {{"Uuid", FTString, 38, TFieldValue::Uuid}}},
  };
  return layouts;
}

// The shapefile prefixes of the vector types 2..12 in the order old outputs are deleted.
const char* const kShapefilePrefixes[11] = {"HPX", "HGX", "PKX", "FLX", "EXX", "RDX",
                                            "RRX", "HLX", "STX", "UTX", "FWX"};

const TShapeLayout& LayoutOf(TFeatureType Type, const char* Routine) {
  for (const TShapeLayout& L : Layouts())
    if (L.Type == Type) return L;
  throw Exception(std::string(Routine) + " - unsupported feature type");
}

// ---- Metadata templates ------------------------------------------------------------------------

struct TBlock {
  const char* Name;
  const char* Guid;
  std::vector<std::pair<const char*, const char*>> Fields;  // name, type
};

const TBlock cTexture = {"Texture", "{1B6A15BB-05FB-4401-A8D1-BB520E84904C}", {{"Guid", "GUID"}}};

TBlock UuidBlock(const char* Name, const char* Guid) { return {Name, Guid, {{"Uuid", "GUID"}}}; }

std::string MakeTemplate(const std::vector<TBlock>& Blocks, int ClipLevel, bool TrailingEmptyLine) {
  std::string S;
  auto line = [&S](int Indent, const std::string& Text) {
    S.append(size_t(Indent), ' ');
    S += Text;
    S += "\r\n";
  };
  line(0, "<?xml version=\"1.0\"?>");
  line(0, "<metadata xml:lang=\"en\">");
  line(4, "<FlightSim>");
  line(8, "<Geometry clipLevel=\"" + std::to_string(ClipLevel) + "\"></Geometry>");
  line(8, "<AttributeSet>");
  for (const TBlock& B : Blocks) {
    line(12, std::string("<AttributeBlock name=\"") + B.Name + "\" guid=\"" + B.Guid + "\">");
    for (const auto& [Name, Type] : B.Fields)
      line(16, std::string("<Field name=\"") + Name + "\" type=\"" + Type + "\" />");
    line(12, "</AttributeBlock>");
  }
  line(8, "</AttributeSet>");
  line(4, "</FlightSim>");
  line(0, "</metadata>");
  if (TrailingEmptyLine) line(0, "");
  return S;
}

// ---- shapelib file access with every failure noticed ---------------------------------------------
//
// shapelib reports little: its writes go through these hooks, which note the first failure of
// the set being written (short writes, failed seeks, flushes and closes, shapelib's own error
// messages). Files that shapelib merely probes for (a missing code-page file) do not count.
//
// Every file shapelib creates is written under a temporary name beside its own (shapelib opens
// each file again by name, which then finds the temporary one); the set is renamed into place
// only when all of it is complete, so no output name ever holds a part of a file.

struct TShapeIOStatus {
  bool Failed = false;
  std::string Message;
  std::string LastOpenError;
  // The files of the set, by the names shapelib gives them.
  std::vector<std::unique_ptr<TPendingFile>> Pending;

  void Fail(const std::string& Text) {
    if (Failed) return;
    Failed = true;
    Message = Text;
  }
  TPendingFile* Find(const std::string& Name) {
    for (const auto& P : Pending)
      if (P->FileName() == Name) return P.get();
    return nullptr;
  }
};

thread_local TShapeIOStatus* gShapeIO = nullptr;

void NoteFailure(const std::string& Text) {
  if (gShapeIO) gShapeIO->Fail(Text);
}

// One file shapelib works on. shapelib seeks before every record it writes; on a stdio stream
// each seek empties the stream's buffer and reads a block at the new place, about three system
// calls a record. Here its writes collect in a buffer that goes to the file in large blocks:
// when it is full, when shapelib reads or writes outside it, and at the close. A read first
// hands the buffer to the file, so it sees every byte written. A block that cannot be written
// is noted as the set's failure at once.
class TShapeFile {
public:
  static constexpr size_t kBufferSize = 256 << 10;

  static std::unique_ptr<TShapeFile> Open(const std::string& OnDisk, const char* Access) {
    const bool Update = std::strchr(Access, '+') != nullptr;
    int Flags = O_CLOEXEC;
    if (Access[0] == 'w')
      Flags |= (Update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    else if (Access[0] == 'r')
      Flags |= Update ? O_RDWR : O_RDONLY;
    else {
      errno = EINVAL;
      return nullptr;
    }
    const int Fd = ::open(OnDisk.c_str(), Flags, 0666);
    if (Fd < 0) return nullptr;
    struct stat St {};
    if (::fstat(Fd, &St) != 0) {
      const int Error = errno;
      ::close(Fd);
      errno = Error;
      return nullptr;
    }
    return std::unique_ptr<TShapeFile>(new TShapeFile(Fd, std::uint64_t(St.st_size)));
  }
  ~TShapeFile() {
    if (FFd >= 0) ::close(FFd);
  }
  TShapeFile(const TShapeFile&) = delete;
  TShapeFile& operator=(const TShapeFile&) = delete;

  size_t Read(void* P, size_t Bytes) {
    if (!FlushBuffer()) return 0;
    size_t Done = 0;
    while (Done < Bytes) {
      const ssize_t R = ::pread(FFd, static_cast<char*>(P) + Done, Bytes - Done, off_t(FPos + Done));
      if (R < 0 && errno == EINTR) continue;
      if (R <= 0) break;
      Done += size_t(R);
    }
    FPos += Done;
    return Done;
  }
  // False when an earlier block could not be written; the failure is noted then.
  bool Write(const void* P, size_t Bytes) {
    if (FLength > 0 && (FPos < FStart || FPos > FStart + FLength || FPos - FStart + Bytes > kBufferSize))
      if (!FlushBuffer()) return false;
    if (Bytes > kBufferSize) {
      if (!WriteAt(P, Bytes, FPos)) return false;
    } else {
      if (FLength == 0) FStart = FPos;
      if (!FBuffer) FBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
      const size_t Offset = size_t(FPos - FStart);
      std::memcpy(FBuffer.get() + Offset, P, Bytes);
      FLength = std::max(FLength, Offset + Bytes);
    }
    FPos += Bytes;
    FSize = std::max(FSize, FPos);
    return true;
  }
  bool Seek(std::int64_t Offset, int Whence) {
    std::int64_t Base = Whence == SEEK_SET ? 0 : Whence == SEEK_CUR ? std::int64_t(FPos) : std::int64_t(FSize);
    if (Whence != SEEK_SET && Whence != SEEK_CUR && Whence != SEEK_END) return false;
    if (Base + Offset < 0) return false;
    FPos = std::uint64_t(Base + Offset);
    return true;
  }
  std::uint64_t Tell() const { return FPos; }
  bool FlushBuffer() {
    if (FLength == 0) return !FFailed;
    const bool Ok = WriteAt(FBuffer.get(), FLength, FStart);
    FLength = 0;
    return Ok;
  }
  // Writes what is left and closes the file; false when anything failed.
  bool Close() {
    bool Ok = FlushBuffer();
    if (::close(FFd) != 0 && Ok) {
      NoteFailure(std::string("write error: ") + std::strerror(errno));
      Ok = false;
    }
    FFd = -1;
    return Ok;
  }

private:
  TShapeFile(int Fd, std::uint64_t Size) : FFd(Fd), FSize(Size) {}

  bool WriteAt(const void* P, size_t Bytes, std::uint64_t At) {
    size_t Done = 0;
    while (Done < Bytes) {
      const ssize_t W = ::pwrite(FFd, static_cast<const char*>(P) + Done, Bytes - Done, off_t(At + Done));
      if (W < 0 && errno == EINTR) continue;
      if (W <= 0) {
        NoteFailure(std::string("write error: ") + std::strerror(W < 0 ? errno : ENOSPC));
        FFailed = true;
        return false;
      }
      Done += size_t(W);
    }
    return !FFailed;
  }

  int FFd = -1;
  std::uint64_t FPos = 0;
  std::uint64_t FSize = 0;  // the file's size with what the buffer holds
  std::unique_ptr<char[]> FBuffer;
  std::uint64_t FStart = 0;  // the file offset of the buffer's first byte
  size_t FLength = 0;        // bytes held in the buffer
  bool FFailed = false;
};

TShapeFile* AsFile(SAFile F) { return reinterpret_cast<TShapeFile*>(F); }

// The name shapelib's Name is written under: its pending file's, created when shapelib creates
// the file; names of files not being written stay as they are.
std::string NameOnDisk(const char* Name, const char* Access) {
  if (!gShapeIO) return Name;
  if (TPendingFile* P = gShapeIO->Find(Name)) return P->TempName();
  if (!std::strchr(Access, 'w')) return Name;
  try {
    gShapeIO->Pending.push_back(std::make_unique<TPendingFile>(Name));
  } catch (const Exception& E) {
    gShapeIO->LastOpenError = E.Message();
    return {};
  }
  return gShapeIO->Pending.back()->TempName();
}

SAFile IOOpen(const char* Name, const char* Access) {
  const std::string OnDisk = NameOnDisk(Name, Access);
  if (OnDisk.empty()) return nullptr;
  std::unique_ptr<TShapeFile> F = TShapeFile::Open(OnDisk, Access);
  if (!F) {
    if (gShapeIO) gShapeIO->LastOpenError = std::string(Name) + ": " + std::strerror(errno);
    return nullptr;
  }
  return reinterpret_cast<SAFile>(F.release());  // shapelib's until IOClose
}

SAOffset IORead(void* P, SAOffset Size, SAOffset N, SAFile F) {
  if (Size == 0 || N == 0) return 0;
  return AsFile(F)->Read(P, size_t(Size * N)) / Size;
}

SAOffset IOWrite(void* P, SAOffset Size, SAOffset N, SAFile F) {
  if (Size == 0 || N == 0) return 0;
  return AsFile(F)->Write(P, size_t(Size * N)) ? N : 0;
}

SAOffset IOSeek(SAFile F, SAOffset Offset, int Whence) {
  if (AsFile(F)->Seek(std::int64_t(Offset), Whence)) return 0;
  NoteFailure(std::string("seek error: ") + std::strerror(EINVAL));
  return SAOffset(-1);
}

SAOffset IOTell(SAFile F) { return SAOffset(AsFile(F)->Tell()); }

int IOFlush(SAFile F) { return AsFile(F)->FlushBuffer() ? 0 : -1; }

int IOClose(SAFile F) {
  std::unique_ptr<TShapeFile> File(AsFile(F));
  return File->Close() ? 0 : -1;
}

int IORemove(const char* Name) {
  if (gShapeIO)
    if (TPendingFile* P = gShapeIO->Find(Name)) return std::remove(P->TempName().c_str());
  return std::remove(Name);
}

void IOError(const char* Message) { NoteFailure(Message ? Message : "shapelib error"); }

SAHooks& Hooks() {
  static SAHooks H = [] {
    SAHooks R;
    SASetupDefaultHooks(&R);
    R.FOpen = IOOpen;
    R.FRead = IORead;
    R.FWrite = IOWrite;
    R.FSeek = IOSeek;
    R.FTell = IOTell;
    R.FFlush = IOFlush;
    R.FClose = IOClose;
    R.Remove = IORemove;
    R.Error = IOError;
    return R;
  }();
  return H;
}

// One shapefile set (geometry, index, table) while it is written. Closes its handles however it
// ends; Close reports whether everything reached the disk.
class TShapefileSet {
public:
  TShapefileSet(const std::string& Path, const TShapeLayout& Layout) : FPath(Path) {
    FPrevIO = gShapeIO;
    gShapeIO = &FIO;
    try {
      FSHP = SHPCreateLL((Path + ".shp").c_str(), Layout.ShapeType, &Hooks());
      if (!FSHP) Fail("WriteHeader - cannot create the shapefile " + Path + ".shp");
      FDBF = DBFCreateLL((Path + ".dbf").c_str(), "LDID/87", &Hooks());
      if (!FDBF) Fail("WriteHeader - cannot create the attribute table " + Path + ".dbf");
      for (const TFieldDef& Field : Layout.Fields)
        if (DBFAddField(FDBF, Field.Name, Field.Kind, Field.Width, 0) < 0)
          Fail(std::string("WriteHeader - cannot add the field ") + Field.Name + " to " + Path + ".dbf");
      Check("WriteHeader");
    } catch (...) {
      // The destructor does not run for a half-made object.
      CloseHandles();
      gShapeIO = FPrevIO;
      throw;
    }
  }
  ~TShapefileSet() {
    CloseHandles();
    gShapeIO = FPrevIO;
  }
  TShapefileSet(const TShapefileSet&) = delete;
  TShapefileSet& operator=(const TShapefileSet&) = delete;

  // Appends one record: its geometry, then its attribute values.
  int AppendShape(SHPObject* Shape) {
    int Index = SHPWriteObject(FSHP, -1, Shape);
    if (Index < 0) Fail("WriteDetail - cannot write a shape to " + FPath + ".shp");
    Check("WriteDetail");
    return Index;
  }
  void WriteInteger(int Record, int Field, int Value) {
    if (!DBFWriteIntegerAttribute(FDBF, Record, Field, Value))
      Fail("WriteDetail - cannot write an attribute to " + FPath + ".dbf");
    Check("WriteDetail");
  }
  void WriteString(int Record, int Field, const std::string& Value) {
    if (!DBFWriteStringAttribute(FDBF, Record, Field, Value.c_str()))
      Fail("WriteDetail - cannot write an attribute to " + FPath + ".dbf");
    Check("WriteDetail");
  }
  void Close() {
    CloseHandles();
    Check("CloseShapefile");
  }
  // After Close: one more file of the set, written whole with it.
  void AddFile(const std::string& FileName, const std::string& Text) {
    FIO.Pending.push_back(std::make_unique<TPendingFile>(FileName));
    FIO.Pending.back()->Write(Text.data(), Text.size());
  }
  // After Close: puts every file of the set in place. A set that cannot be put in place whole
  // is removed again.
  void Commit(TDeferredSync& Deferred) {
    try {
      for (const auto& P : FIO.Pending) P->Commit(&Deferred);
    } catch (...) {
      for (const auto& P : FIO.Pending)
        if (P->Committed()) DeleteFile(P->FileName());
      throw;
    }
  }

private:
  [[noreturn]] void Fail(const std::string& Text) {
    std::string Msg = Text;
    if (FIO.Failed) Msg += " (" + FIO.Message + ")";
    else if (!FIO.LastOpenError.empty()) Msg += " (" + FIO.LastOpenError + ")";
    throw EWriteError(Msg);
  }
  void Check(const char* Routine) {
    if (FIO.Failed) throw EWriteError(std::string(Routine) + " - " + FPath + ": " + FIO.Message);
  }
  void CloseHandles() {
    if (FSHP) SHPClose(FSHP);
    FSHP = nullptr;
    if (FDBF) DBFClose(FDBF);
    FDBF = nullptr;
  }

  std::string FPath;
  TShapeIOStatus FIO;
  TShapeIOStatus* FPrevIO = nullptr;
  SHPHandle FSHP = nullptr;
  DBFHandle FDBF = nullptr;
};

// ---- Records ---------------------------------------------------------------------------------

std::string FieldText(const TFeature& F, const TFieldDef& Field, int& IntValue) {
  switch (Field.Value) {
    case TFieldValue::Guid: return F.Guid;
    case TFieldValue::Uuid: return F.Uuid;
    case TFieldValue::TrafficDirection: return F.FreewayTraffic.TrafficDirection;
    case TFieldValue::NumberOfLanes: IntValue = F.FreewayTraffic.NumberOfLanes; break;
    case TFieldValue::SlopeX: IntValue = F.SlopeX; break;
    case TFieldValue::SlopeY: IntValue = F.SlopeY; break;
  }
  return std::to_string(IntValue);
}

// Every value must fit its field as it is: a table cell that shapelib would cut short (a
// slope of -2 in a one-character field) would change the scenery silently.
void CheckValuesFit(const TFeature& F, const TShapeLayout& Layout, const std::string& Direction) {
  for (const TFieldDef& Field : Layout.Fields) {
    int IntValue = 0;
    std::string Text = Field.Value == TFieldValue::TrafficDirection ? Direction : FieldText(F, Field, IntValue);
    if (int(Text.size()) > Field.Width)
      throw EWriteError(PlacemarkLabel(F.Name) + ": the value " + MessageExcerpt(Text) + " does not fit the field " + Field.Name +
                        " (" + std::to_string(Field.Width) +
                        (Field.Width == 1 ? " character)" : " characters)"));
  }
}

// The geometry of one record as shapelib writes it. The shape refers to the feature's own
// vertex lists (or, for a polygon with holes, to the joined lists held here) instead of copies:
// a large ring is then held once while it is written. No measures are written.
struct TRecordShape {
  SHPObject Object{};
  std::vector<double> X, Y, Z;  // outer ring and holes joined, when there are holes
  std::vector<int> Starts, Types;
};

void MakeShape(const TFeature& F, int ShapeType, TRecordShape& S) {
  const TPoints& P = F.Points;
  if (P.Count() == 0) throw EWriteError(PlacemarkLabel(F.Name) + " has no coordinates");
  const double *X = P.Longitudes.data(), *Y = P.Latitudes.data(), *Z = P.Altitudes.data();
  size_t N = P.Count();
  S.Starts = {0};
  for (const TPoints& Hole : F.Islands) {
    if (Hole.Count() == 0) continue;  // an empty hole carries nothing
    if (S.X.empty()) {
      S.X = P.Longitudes;
      S.Y = P.Latitudes;
      S.Z = P.Altitudes;
    }
    S.Starts.push_back(int(S.X.size()));
    S.X.insert(S.X.end(), Hole.Longitudes.begin(), Hole.Longitudes.end());
    S.Y.insert(S.Y.end(), Hole.Latitudes.begin(), Hole.Latitudes.end());
    S.Z.insert(S.Z.end(), Hole.Altitudes.begin(), Hole.Altitudes.end());
  }
  if (!S.X.empty()) {
    X = S.X.data();
    Y = S.Y.data();
    Z = S.Z.data();
    N = S.X.size();
  }
  if (N > size_t(std::numeric_limits<int>::max() / 32))
    throw EWriteError(PlacemarkLabel(F.Name) + " has more vertices than a shapefile record holds");
  S.Types.assign(S.Starts.size(), SHPP_RING);
  SHPObject& O = S.Object;
  O.nSHPType = ShapeType;
  O.nShapeId = -1;
  O.nParts = int(S.Starts.size());
  O.panPartStart = S.Starts.data();
  O.panPartType = S.Types.data();
  O.nVertices = int(N);
  O.padfX = const_cast<double*>(X);
  O.padfY = const_cast<double*>(Y);
  O.padfZ = const_cast<double*>(Z);
  O.padfM = nullptr;
  O.bMeasureIsUsed = 0;
  O.dfXMin = O.dfXMax = X[0];
  O.dfYMin = O.dfYMax = Y[0];
  O.dfZMin = O.dfZMax = Z[0];
  for (size_t I = 1; I < N; ++I) {
    O.dfXMin = std::min(O.dfXMin, X[I]);
    O.dfXMax = std::max(O.dfXMax, X[I]);
    O.dfYMin = std::min(O.dfYMin, Y[I]);
    O.dfYMax = std::max(O.dfYMax, Y[I]);
    O.dfZMin = std::min(O.dfZMin, Z[I]);
    O.dfZMax = std::max(O.dfZMax, Z[I]);
  }
}

void WriteRecord(TShapefileSet& Set, const TShapeLayout& Layout, const TFeature& F, const std::string& Direction) {
  CheckValuesFit(F, Layout, Direction);
  int Record;
  {
    TRecordShape Shape;
    MakeShape(F, Layout.ShapeType, Shape);
    Record = Set.AppendShape(&Shape.Object);
  }
  for (size_t i = 0; i < Layout.Fields.size(); ++i) {
    const TFieldDef& Field = Layout.Fields[i];
    int IntValue = 0;
    std::string Text = Field.Value == TFieldValue::TrafficDirection ? Direction : FieldText(F, Field, IntValue);
    if (Field.Kind == FTInteger) Set.WriteInteger(Record, int(i), IntValue);
    else Set.WriteString(Record, int(i), Text);
  }
}

void WriteDetail(TShapefileSet& Set, const TShapeLayout& Layout, TFeature& F) {
  if (Layout.Type == ftFreewayTraffic && F.FreewayTraffic.TrafficDirection == "B") {
    // Two-way traffic: one one-way record each way, with the same UUID.
    WriteRecord(Set, Layout, F, "F");
    ReversePoints(F.Points);
    WriteRecord(Set, Layout, F, "F");
    return;
  }
  WriteRecord(Set, Layout, F, F.FreewayTraffic.TrafficDirection);
}

// One type's set: shapefile, table and metadata file, written whole or removed again.
bool WriteShapefileOfType(TBuildContext& Ctx, TKmlFileContext& File, TFeatureType Type) {
  if (File.CountFeaturesOfType(Type) == 0) return false;
  const TShapeLayout& Layout = LayoutOf(Type, "WriteHeader");
  const std::string Path = Ctx.OutputPrefix + Layout.Prefix + File.BaseName;
  Ctx.WriteLog("  Writing Shapefile " + Path);
  TShapefileSet Set(Path, Layout);
  for (TFeature& F : File.Features)
    if (F.FeatureType == Type) WriteDetail(Set, Layout, F);
  Set.Close();
  Ctx.WriteLog("  Writing Shp2Vec XML file - " + Path + ".XML");
  Set.AddFile(Path + ".XML", Ctx.MetadataTemplate(Layout.Prefix));
  Set.Commit(Ctx.Outputs);
  return true;
}

}  // namespace

bool ShapefileHasRings(TFeatureType Type) {
  for (const TShapeLayout& L : Layouts())
    if (L.Type == Type) return L.ShapeType == SHPT_POLYGONZ;
  return false;
}

bool PrepareRecordRing(TPoints& Ring, bool IsHole, bool Orient) {
  const bool Closed = CloseRing(Ring);
  if (Orient) {
    // Readers tell holes from outer rings by their winding alone.
    if (RingWinding(Ring) == (IsHole ? -1 : 1)) ReverseRing(Ring);
  }
  return Closed;
}

std::string ShapefilePrefix(TFeatureType Type) {
  for (const TShapeLayout& L : Layouts())
    if (L.Type == Type) return L.Prefix;
  return {};
}

std::vector<std::string> ShapefileOutputNames(const std::string& OutputPrefix, const std::string& Base) {
  std::vector<std::string> Names;
  // shapelib names its files with lower-case extensions; older builds may have left upper-case
  // ones.
  for (const char* Prefix : kShapefilePrefixes)
    for (const char* Ext : {".shp", ".shx", ".dbf", ".SHP", ".SHX", ".DBF", ".XML"})
      Names.push_back(OutputPrefix + Prefix + Base + Ext);
  return Names;
}

void DeleteOldShapefiles(const std::string& OutputPrefix, const std::string& Base) {
  for (const std::string& Name : ShapefileOutputNames(OutputPrefix, Base)) DeleteFile(Name);
}

void WriteShapefiles(TBuildContext& Ctx, TKmlFileContext& File) {
  bool Any = false;
  for (TFeatureType Type = ftAirportBounds; Type <= ftWaterpolyGPS; ++Type)
    if (WriteShapefileOfType(Ctx, File, Type)) Any = true;
  if (!Any) return;
  Ctx.AddBatchLine("\"" + Ctx.TerrainSdkFolder + "\\Shp2Vec\" \".\" \"" + File.BaseName + "\" -ADDTOCELLS");
  if (Ctx.CopyToFsx)
    Ctx.AddBatchLine("copy \"cvx" + File.BaseName + ".BGL\" \"" + Ctx.FsxFolder + "\\Addon Scenery\\Scenery\"");
}

std::string DefaultMetadataTemplate(const std::string& Prefix) {
  if (Prefix == "HPX")
    return MakeTemplate({{"Slope",
                          "{CEB07D86-3605-44BE-B48A-97F8D01B74DE}",
                          {{"SlopeX", "FLOAT32"}, {"SlopeY", "FLOAT32"}}},
                         cTexture,
                         UuidBlock("WaterPolys", "{956A42AD-EC8A-41BE-B7CB-C68B5FF1727E}")},
                        11, false);
  if (Prefix == "PKX")
    return MakeTemplate({UuidBlock("Parks", "{91CB4A9B-9398-48E6-81DA-70AEA3295914}"), cTexture}, 11, false);
  if (Prefix == "FLX")
    return MakeTemplate({UuidBlock("AirportBounds", "{359C73E8-06BE-4FB2-ABCB-EC942F7761D0}"), cTexture}, 11,
                        false);
  if (Prefix == "EXX")
    return MakeTemplate({UuidBlock("Exclusions", "{AC39CDCB-DB78-4628-9A7C-051DA7AC864A}"), cTexture}, 11, false);
  if (Prefix == "RRX")
    return MakeTemplate({UuidBlock("Railways", "{33239EB4-D2B8-46F5-98AB-47B3D0922E2A}"), cTexture}, 11, true);
  if (Prefix == "RDX")
    return MakeTemplate({UuidBlock("Roads", "{560FA8E6-723D-407D-B730-AE08039102A5}"), cTexture}, 11, true);
  if (Prefix == "HLX")
    return MakeTemplate({UuidBlock("Shorelines", "{0CBC8FAD-DF73-40A1-AD2B-FE62F8004F6F}"), cTexture}, 11, true);
  if (Prefix == "STX")
    return MakeTemplate({UuidBlock("Streams", "{714BF912-F9DF-467E-80AE-28EB27374DBD}"), cTexture}, 11, true);
  if (Prefix == "FWX")
    return MakeTemplate({{"FreewayTrafficRoads",
                          "{54B91ED8-BC02-41B7-8C3B-2B8449FF85EC}",
                          {{"NumberOfLanes", "UINT8"}, {"TrafficDirection", "CHAR"}, {"Uuid", "GUID"}}}},
                        15, true);
  if (Prefix == "UTX")
    return MakeTemplate({cTexture, UuidBlock("Utilities", "{C7ACE4AE-871D-4938-8BDC-BB29C4BBF4E3}")}, 11, true);
  if (Prefix == "HGX")
    return MakeTemplate({UuidBlock("WaterPolysGPS", "{EA0C44F7-01DE-4D10-97EB-FB5510EB7B72}")}, 11, true);
  return {};
}
