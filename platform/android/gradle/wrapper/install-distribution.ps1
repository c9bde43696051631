# Installs the Gradle that gradle-wrapper.properties pins, for gradlew.bat
# when the wrapper's jar is missing, and prints the installed Gradle's folder.
# The first run downloads distributionUrl into
# %GRADLE_USER_HOME%\wrapper\dists\<name>\<hash>\ (%USERPROFILE%\.gradle by
# default), checks distributionSha256Sum, unpacks it and leaves a marker; later
# runs only print the folder. Runs that start together take turns through a
# lock folder, and every file is made under a temporary name first.
param([Parameter(Mandatory = $true)][string]$AppHome)
$ErrorActionPreference = 'Stop'
$ProgressPreference = 'SilentlyContinue'

function Fail([string]$message) {
    [Console]::Error.WriteLine("gradlew: $message")
    exit 1
}

$AppHome = (Resolve-Path $AppHome).Path
$propertiesFile = Join-Path $AppHome 'gradle\wrapper\gradle-wrapper.properties'
if (-not (Test-Path $propertiesFile)) { Fail "no $propertiesFile" }

# "key=value" or "key:value", the last one winning, the file's escapes taken off.
$properties = @{}
foreach ($line in Get-Content $propertiesFile) {
    if ($line -match '^\s*([^#!=:\s]+)\s*[=:]\s*(.*?)\s*$') {
        $properties[$Matches[1]] = $Matches[2] -replace '\\(.)', '$1'
    }
}

$url = $properties['distributionUrl']
$sha256 = "$($properties['distributionSha256Sum'])".ToLowerInvariant()
if (-not $url) { Fail "no distributionUrl in $propertiesFile" }
# A download is run as code: never without its checksum.
if (-not $sha256) { Fail "no distributionSha256Sum in $propertiesFile; refusing to run an unchecked download" }

$gradleUserHome = if ($env:GRADLE_USER_HOME) { $env:GRADLE_USER_HOME } else { Join-Path $env:USERPROFILE '.gradle' }

function BaseFolder([string]$base, [string]$name) {
    switch ($base) {
        'PROJECT' { return $AppHome }
        { $_ -eq 'GRADLE_USER_HOME' -or $_ -eq '' } { return $gradleUserHome }
        default { Fail "unknown $name '$base' in $propertiesFile (GRADLE_USER_HOME or PROJECT)" }
    }
}

# The URL's MD5 as an unsigned number, written in base 36 (long division of
# its bytes, most significant first).
function UrlHash([string]$text) {
    $md5 = [System.Security.Cryptography.MD5]::Create()
    [int[]]$number = $md5.ComputeHash([System.Text.Encoding]::UTF8.GetBytes($text))
    $digits = '0123456789abcdefghijklmnopqrstuvwxyz'
    $result = ''
    do {
        $rest = 0
        $nonZero = $false
        for ($i = 0; $i -lt $number.Length; $i++) {
            $current = $rest * 256 + $number[$i]
            $number[$i] = [Math]::Floor($current / 36)
            $rest = $current % 36
            if ($number[$i] -ne 0) { $nonZero = $true }
        }
        $result = "$($digits[$rest])$result"
    } while ($nonZero)
    return $result
}

# The one unpacked folder that has bin\gradle.bat.
function GradleHomeIn([string]$folder) {
    Get-ChildItem -Path $folder -Directory -ErrorAction SilentlyContinue |
        Where-Object { Test-Path (Join-Path $_.FullName 'bin\gradle.bat') } |
        Select-Object -First 1 -ExpandProperty FullName
}

$zipName = $url.Substring($url.LastIndexOf('/') + 1)
$distName = $zipName -replace '\.zip$', ''
$hash = UrlHash $url
$distFolder = Join-Path (BaseFolder $properties['distributionBase'] 'distributionBase') "$($properties['distributionPath'])\$distName\$hash"
$zipFolder = Join-Path (BaseFolder $properties['zipStoreBase'] 'zipStoreBase') "$($properties['zipStorePath'])\$distName\$hash"
$zip = Join-Path $zipFolder $zipName
$marker = Join-Path $distFolder "$zipName.ok"

if (-not (Test-Path $marker)) {
    New-Item -ItemType Directory -Force -Path $distFolder, $zipFolder | Out-Null
    $lock = Join-Path $distFolder "$zipName.lock"
    $locked = $false
    $said = $false
    while (-not (Test-Path $marker)) {
        try {
            New-Item -ItemType Directory -Path $lock -ErrorAction Stop | Out-Null
            $locked = $true
            break
        } catch {
            if (-not $said) {
                [Console]::Error.WriteLine("gradlew: waiting for another gradlew to install $distName (if none runs, remove $lock)")
                $said = $true
            }
            Start-Sleep -Seconds 1
        }
    }
    if ($locked) {
        $partial = "$zip.part.$PID"
        $unpacking = Join-Path $distFolder "unpacking.$PID"
        try {
            if (-not (Test-Path $marker)) {
                if (-not (Test-Path $zip)) {
                    [Console]::Error.WriteLine("gradlew: downloading $url")
                    try { Invoke-WebRequest -Uri $url -OutFile $partial -UseBasicParsing }
                    catch { Fail "could not download ${url}: $($_.Exception.Message)" }
                    Move-Item -Force -Path $partial -Destination $zip
                }
                $actual = (Get-FileHash -Algorithm SHA256 -Path $zip).Hash.ToLowerInvariant()
                if ($actual -ne $sha256) {
                    Remove-Item -Force $zip
                    Fail "the SHA-256 of $url is $actual, but $propertiesFile wants $sha256; the download is deleted and not run"
                }
                if (Test-Path $unpacking) { Remove-Item -Recurse -Force $unpacking }
                Expand-Archive -Path $zip -DestinationPath $unpacking
                $unpacked = GradleHomeIn $unpacking
                if (-not $unpacked) { Fail "$zip has no folder with bin\gradle.bat" }
                $target = Join-Path $distFolder (Split-Path -Leaf $unpacked)
                if (Test-Path $target) { Remove-Item -Recurse -Force $target }
                Move-Item -Path $unpacked -Destination $target
                New-Item -ItemType File -Path $marker | Out-Null
            }
        } finally {
            foreach ($leftover in $partial, $unpacking, $lock) {
                if (Test-Path $leftover) { Remove-Item -Recurse -Force $leftover }
            }
        }
    }
}

$gradleHome = GradleHomeIn $distFolder
if (-not $gradleHome) { Fail "$distFolder has no Gradle (remove $marker to install it again)" }
Write-Output $gradleHome
