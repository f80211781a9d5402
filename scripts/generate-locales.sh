#!/usr/bin/env bash
# Generates the system locales the language tests run under, only those that are missing.
set -euo pipefail

locales=(
  de_DE fr_FR es_ES it_IT pt_BR nl_NL sv_SE pl_PL cs_CZ tr_TR ru_RU uk_UA
  ja_JP ko_KR zh_CN zh_TW ar_EG he_IL hi_IN th_TH en_US sr_RS@latin sr_RS
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

known=$(locale -a)
for name in "${locales[@]}"; do
  base=${name%@*}
  modifier=
  if [ "$base" != "$name" ]; then
    modifier=@${name#*@}
  fi
  # `locale -a` writes "de_DE.utf8" and "sr_RS.utf8@latin".
  if ! grep -qxF "$base.utf8$modifier" <<<"$known"; then
    echo "bootstrap: generating locale $base.UTF-8$modifier"
    "${sudo_cmd[@]}" localedef -i "$name" -c -f UTF-8 "$base.UTF-8$modifier"
  fi
done
