/* SPDX-License-Identifier: MIT */
/* The gridmere extension: SQL functions over the library's C interface, linked in
 * statically. A refusal raises an SQL error with the program's whole message: SQLSTATE
 * 22P02 (invalid text representation) for a reference that does not read, 22023
 * (invalid parameter value) for everything else. Nothing allocates outside PostgreSQL's
 * memory contexts, and the library never throws across this boundary. */
/* PostgreSQL's own header comes before every other. */
/* clang-format off */
#include "postgres.h"

#include "access/htup_details.h"
#include "fmgr.h"
#include "funcapi.h"
#include "utils/builtins.h"

#include "gridmere/gridmere.h"
/* clang-format on */

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(gridmere_pg_to_grid);
PG_FUNCTION_INFO_V1(gridmere_pg_to_latlong);
PG_FUNCTION_INFO_V1(gridmere_pg_grid_ref);
PG_FUNCTION_INFO_V1(gridmere_pg_parse_grid_ref);
PG_FUNCTION_INFO_V1(gridmere_pg_message);

/* The longest whole message: a status's message and its detail. */
#define MESSAGE_SIZE 512

/* True when the text is word, compared in place (a call a row copies nothing). */
static bool text_is(text* name, const char* word) {
  size_t length = strlen(word);

  return VARSIZE_ANY_EXHDR(name) == length && memcmp(VARDATA_ANY(name), word, length) == 0;
}

/* The transform named by text: helmert, ostn15 or none. */
static int transform_of(text* name) {
  if (text_is(name, "helmert")) return GRIDMERE_HELMERT;
  if (text_is(name, "ostn15")) return GRIDMERE_OSTN15;
  if (text_is(name, "none")) return GRIDMERE_NONE;
  ereport(ERROR,
          (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
           errmsg("unknown transform \"%s\": helmert, ostn15 or none", text_to_cstring(name))));
  return GRIDMERE_HELMERT;
}

static void refuse(int sqlstate, const char* message) {
  ereport(ERROR, (errcode(sqlstate), errmsg("%s", message)));
}

/* The row type of the function's OUT parameters, looked up once a query: kept in the
 * call's fn_extra, in the memory of the function's lookup. */
static TupleDesc row_type_of(FunctionCallInfo fcinfo) {
  TupleDesc descriptor = (TupleDesc)fcinfo->flinfo->fn_extra;

  if (descriptor == NULL) {
    MemoryContext outer = MemoryContextSwitchTo(fcinfo->flinfo->fn_mcxt);

    if (get_call_result_type(fcinfo, NULL, &descriptor) != TYPEFUNC_COMPOSITE)
      ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                      errmsg("gridmere: a record is returned in a context that takes none")));
    descriptor = BlessTupleDesc(CreateTupleDescCopy(descriptor));
    MemoryContextSwitchTo(outer);
    fcinfo->flinfo->fn_extra = descriptor;
  }
  return descriptor;
}

/* A row of two float8s, as the function's OUT parameters declare it. */
static Datum pair_of(FunctionCallInfo fcinfo, double first, double second) {
  Datum values[2];
  bool nulls[2] = {false, false};

  values[0] = Float8GetDatum(first);
  values[1] = Float8GetDatum(second);
  return HeapTupleGetDatum(heap_form_tuple(row_type_of(fcinfo), values, nulls));
}

Datum gridmere_pg_to_grid(PG_FUNCTION_ARGS) {
  double latitude = PG_GETARG_FLOAT8(0);
  double longitude = PG_GETARG_FLOAT8(1);
  int transform = transform_of(PG_GETARG_TEXT_PP(2));
  double easting;
  double northing;

  if (gridmere_to_grid(latitude, longitude, transform, &easting, &northing) != GRIDMERE_OK) {
    char message[MESSAGE_SIZE];

    gridmere_explain_to_grid(GRIDMERE_GB, latitude, longitude, transform, message, sizeof message);
    refuse(ERRCODE_INVALID_PARAMETER_VALUE, message);
  }
  return pair_of(fcinfo, easting, northing);
}

Datum gridmere_pg_to_latlong(PG_FUNCTION_ARGS) {
  double easting = PG_GETARG_FLOAT8(0);
  double northing = PG_GETARG_FLOAT8(1);
  int transform = transform_of(PG_GETARG_TEXT_PP(2));
  double latitude;
  double longitude;

  if (gridmere_to_latlong(easting, northing, transform, &latitude, &longitude) != GRIDMERE_OK) {
    char message[MESSAGE_SIZE];

    gridmere_explain_to_latlong(GRIDMERE_GB, easting, northing, transform, message, sizeof message);
    refuse(ERRCODE_INVALID_PARAMETER_VALUE, message);
  }
  return pair_of(fcinfo, latitude, longitude);
}

Datum gridmere_pg_grid_ref(PG_FUNCTION_ARGS) {
  double easting = PG_GETARG_FLOAT8(0);
  double northing = PG_GETARG_FLOAT8(1);
  int digits = PG_NARGS() > 2 ? PG_GETARG_INT32(2) : GRIDMERE_ROUNDED;
  char reference[32];
  int status;

  if (PG_NARGS() > 2 && (digits < 0 || digits > 10 || digits % 2 != 0))
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("digits must be 0, 2, 4, 6, 8 or 10, not %d", digits)));
  status = gridmere_grid_ref(easting, northing, digits, reference, sizeof reference);
  if (status != GRIDMERE_OK) refuse(ERRCODE_INVALID_PARAMETER_VALUE, gridmere_message(status));
  PG_RETURN_TEXT_P(cstring_to_text(reference));
}

Datum gridmere_pg_parse_grid_ref(PG_FUNCTION_ARGS) {
  const char* reference = text_to_cstring(PG_GETARG_TEXT_PP(0));
  double easting;
  double northing;
  int digits;
  Datum values[3];
  bool nulls[3] = {false, false, false};

  if (gridmere_parse_grid_ref_point(reference, GRIDMERE_CENTRE, &easting, &northing, &digits) !=
      GRIDMERE_OK) {
    char message[MESSAGE_SIZE];

    gridmere_explain(reference, GRIDMERE_TEXT_GRID_REF, message, sizeof message);
    refuse(ERRCODE_INVALID_TEXT_REPRESENTATION, message);
  }
  values[0] = Float8GetDatum(easting);
  values[1] = Float8GetDatum(northing);
  values[2] = Int32GetDatum(digits);
  return HeapTupleGetDatum(heap_form_tuple(row_type_of(fcinfo), values, nulls));
}

Datum gridmere_pg_message(PG_FUNCTION_ARGS) {
  PG_RETURN_TEXT_P(cstring_to_text(gridmere_message(PG_GETARG_INT32(0))));
}
